#pragma once
// Finding and opening the editor of one named property of an object, as if its button had been
// clicked in an object inspector.

#include <memory>
#include <string>

#include "controls/foundation/PropEditorRegistry.h"

// The editor of the property PropPath of Instance; a path may go into sub-properties with "."
// ("Font.Size", "Font.Style.fsBold"). Names compare ignoring case. The editor works on the
// designer of Instance's form, or on a designer made for it over Instance's top owner. An editor
// of a set that the path goes through is handed out in SetEditor, since the element's editor
// depends on it (keep it as long as the result); other editors on the path are freed. Nil when
// the path names no property.
std::unique_ptr<TPropertyEditor> GetPropertyEditor(TPersistent* Instance, const std::string& PropPath,
                                                   std::unique_ptr<TPropertyEditor>& SetEditor);
// Opens the editor of Instance's property PropName (its Edit). Nothing for nil or a name no
// property of Instance has.
void CallPropertyEditor(TObject* Instance, const std::string& PropName);
