#include "controls/foundation/PropertyEditorCalls.h"

#include "controls/foundation/FormDesigner.h"
#include "controls/foundation/FormServices.h"
#include "controls/foundation/StandardPropEditors.h"
#include "framework/core/SysUtils.h"
#include "framework/ui/Forms.h"

namespace {

// Walks the remaining path through the editors offered: a part that matches with nothing left is
// the result; one with more left passes its sub-properties on.
class TPathFilter {
public:
    explicit TPathFilter(std::string Path) : FPath(std::move(Path)) {}

    void Take(std::unique_ptr<TPropertyEditor> Editor) {
        if (FResult || FDone || !Editor)
            return;
        const size_t Dot = FPath.find('.');
        const std::string Part = FPath.substr(0, Dot);
        if (!SameText(Part, Editor->GetName()))
            return;
        if (Dot == std::string::npos) {
            FResult = std::move(Editor);
            return;
        }
        FPath.erase(0, Dot + 1);
        Editor->GetProperties([this](std::unique_ptr<TPropertyEditor> Sub) { Take(std::move(Sub)); });
        // Only this property's sub-properties may answer the rest of the path: "Font.Width" must
        // not come back as the object's own Width when the font has none.
        FDone = true;
        if (dynamic_cast<TSetProperty*>(Editor.get()))
            FSetEditor = std::move(Editor);
    }

    std::unique_ptr<TPropertyEditor> FResult;
    std::unique_ptr<TPropertyEditor> FSetEditor;

private:
    std::string FPath;
    bool FDone = false;
};

} // namespace

std::unique_ptr<TPropertyEditor> GetPropertyEditor(TPersistent* Instance, const std::string& PropPath,
                                                   std::unique_ptr<TPropertyEditor>& SetEditor) {
    SetEditor.reset();
    if (!Instance || PropPath.empty())
        return nullptr;
    std::unique_ptr<TFDesigner> Made;
    IFormDesigner* Designer = DesignerOrStandIn(GetDesigner(Instance), Instance, Made);
    TPathFilter Filter(PropPath);
    GetComponentProperties({Instance}, tkAny, Designer,
                           [&](std::unique_ptr<TPropertyEditor> Editor) { Filter.Take(std::move(Editor)); });
    if (!Filter.FResult)
        return nullptr;
    SetEditor = std::move(Filter.FSetEditor);
    // The designer made for the editors lives as long as the one that is kept longest.
    if (Made)
        (SetEditor ? SetEditor : Filter.FResult)->KeepAlive(std::move(Made));
    return std::move(Filter.FResult);
}

void CallPropertyEditor(TObject* Instance, const std::string& PropName) {
    auto* Persistent = dynamic_cast<TPersistent*>(Instance);
    if (!Persistent)
        return;
    std::unique_ptr<TFDesigner> Made;
    IFormDesigner* Designer = DesignerOrStandIn(GetDesigner(Instance), Instance, Made);
    // Unlike the other stand-ins this one takes the form too, so that while the editor is open
    // the form's objects find it as their designer.
    if (Made)
        Made->SetCustomForm(GetPForm(Instance));
    std::unique_ptr<TPropertyEditor> Chosen;
    GetComponentProperties({Persistent}, tkAny, Designer, [&](std::unique_ptr<TPropertyEditor> Editor) {
        if (!Chosen && SameText(Editor->GetName(), PropName))
            Chosen = std::move(Editor);
    });
    if (Chosen)
        Chosen->Edit();
}
