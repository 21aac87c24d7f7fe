// The tab records: which document each tab of a tab control shows, and the tabs' captions.
#include "editor/core/FileInfo.h"

#include "editor/core/EditorLink.h"
#include "framework/core/CodePage.h"
#include "framework/ui/ComCtrls.h"

#include <string>
#include <vector>

tabinfoclass::~tabinfoclass() {
    if (tabControl)
        tabControl->SetTag(0);
}

namespace {
// The tab controls of the records bound to the document list; false when one of them has none.
bool BoundControls(PointerArrayManager* tabs, PointerArrayManager* documents,
                   std::vector<TTabControl*>& controls) {
    for (int32_t i = 0; i < tabs->count(); ++i) {
        auto* record = static_cast<tabinfoclass*>(tabs->at(i));
        if (!record || record->documents != documents)
            continue;
        if (!record->tabControl)
            return false;
        controls.push_back(record->tabControl);
    }
    return true;
}
// New captions for a tab control, its selected tab kept.
void SetCaptions(TTabControl* control, const std::vector<std::string>& captions) {
    const int selected = control->TabIndex();
    control->SetTabs(captions);
    control->SetTabIndex(selected);
}
} // namespace

fileinfoclass* tabinfoclass::GetFileInfo(int32_t index) {
    if (index == -1 && tabControl)
        index = tabControl->TabIndex();
    if (!documents || index < 0 || index >= documents->count())
        return nullptr;
    auto* document = static_cast<fileinfoclass*>(documents->at(index));
    if (document)
        document->tabIndex = index;
    return document;
}

fileinfoclass* tabinfoclass::GetFileInfoForTab(PointerArrayManager* tabs, TTabControl* control,
                                               int32_t index) {
    if (!tabs || !control)
        return nullptr;
    for (int32_t i = 0; i < tabs->count(); ++i)
        if (auto* record = static_cast<tabinfoclass*>(tabs->at(i)); record && record->tabControl == control)
            return record->GetFileInfo(index);
    return nullptr;
}

std::string tabinfoclass::TabCaption(fileinfoclass* document) {
    const char* name = document->GetName(16 | 4);
    return name ? SystemText(name) : "";
}

int32_t tabinfoclass::AddTabToTabControls(PointerArrayManager* tabs, const std::string& caption,
                                          PointerArrayManager* documents) {
    if (!tabs || !documents)
        return -2;
    std::vector<TTabControl*> controls;
    if (!BoundControls(tabs, documents, controls))
        return -3;
    int32_t index = -1;
    for (TTabControl* control : controls) {
        std::vector<std::string> captions = control->Tabs();
        captions.push_back(caption);
        SetCaptions(control, captions);
        const int32_t added = static_cast<int32_t>(captions.size()) - 1;
        if (index >= 0 && index != added)
            return -4;
        index = added;
    }
    return index;
}

int32_t tabinfoclass::UpdateTabCaption(PointerArrayManager* tabs, int32_t index,
                                       PointerArrayManager* documents, int32_t flags) {
    if (!tabs || !documents || index < 0)
        return -2;
    auto* document = index < documents->count() ? static_cast<fileinfoclass*>(documents->at(index)) : nullptr;
    if (!document)
        return (flags & 1) ? 1 : -4;
    const std::string caption = TabCaption(document);
    std::vector<TTabControl*> controls;
    if (!BoundControls(tabs, documents, controls))
        return -3;
    for (TTabControl* control : controls) {
        std::vector<std::string> captions = control->Tabs();
        if (index >= static_cast<int32_t>(captions.size()) || captions[static_cast<size_t>(index)] == caption)
            continue;
        captions[static_cast<size_t>(index)] = caption;
        SetCaptions(control, captions);
    }
    return 0;
}

int32_t tabinfoclass::RefreshTab(PointerArrayManager* tabs, fileinfoclass* document, int32_t flags) {
    if (!document || !document->documentList)
        return -2;
    if (!(flags & 1))
        return 0;
    const int32_t index = document->documentList->find(document);
    return UpdateTabCaption(tabs, index, document->documentList, (flags & 2) ? 1 : 0);
}

int32_t tabinfoclass::UpdateForFileInfoChange(PointerArrayManager* tabs, fileinfoclass* document,
                                              int32_t index, PointerArrayManager* documents, int32_t flags) {
    if (!tabs || !document || !documents || index < 0)
        return -2;
    std::vector<TTabControl*> controls;
    if (!BoundControls(tabs, documents, controls))
        return -3;
    // The list grows by the one place after its end; a gap would leave tabs without documents.
    if ((flags & 1) && index > documents->count())
        return -2;
    if ((flags & 1) &&
        (index == documents->count() ? documents->append(document) != index
                                     : documents->setPointer(index, document, false, false, true) != 1))
        return -1;
    document->tabIndex = index;
    const TEditorLink& link = EditorLink();
    for (TTabControl* control : controls)
        if (control->TabIndex() == index && link.ShowTab)
            link.ShowTab(control, index);
    if (flags & 4) {
        if (link.RefreshTab)
            link.RefreshTab(document);
        else
            UpdateTabCaption(tabs, index, documents, 0);
    }
    return 0;
}

int32_t tabinfoclass::RemoveTab(PointerArrayManager* tabs, int32_t index, PointerArrayManager* documents,
                                int32_t flags) {
    if (!tabs || !documents || index < 0)
        return -2;
    std::vector<TTabControl*> controls;
    if (!BoundControls(tabs, documents, controls))
        return -3;
    if ((flags & 1) && index < documents->count())
        documents->remove(index, true);
    std::vector<TTabControl*> lostSelection;
    for (TTabControl* control : controls) {
        std::vector<std::string> captions = control->Tabs();
        if (index >= static_cast<int32_t>(captions.size()))
            continue;
        const int selected = control->TabIndex();
        captions.erase(captions.begin() + index);
        int next = selected > index ? selected - 1 : selected;
        next = std::min<int>(next, static_cast<int>(captions.size()) - 1);
        control->SetTabs(captions);
        control->SetTabIndex(next);
        if (selected == index && next >= 0)
            lostSelection.push_back(control);
    }
    if (!(flags & 2))
        if (const TEditorLink& link = EditorLink(); link.ShowTab)
            for (TTabControl* control : lostSelection)
                link.ShowTab(control, control->TabIndex());
    RedrawTabControls(tabs);
    return index;
}

void tabinfoclass::RedrawTabControls(PointerArrayManager* tabs) {
    if (!tabs)
        return;
    for (int32_t i = 0; i < tabs->count(); ++i)
        if (auto* record = static_cast<tabinfoclass*>(tabs->at(i));
            record && record->tabControl && record->tabControl->HandleAllocated())
            RedrawWindow(record->tabControl->Handle(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
