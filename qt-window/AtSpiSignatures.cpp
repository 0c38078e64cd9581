// SPDX-License-Identifier: MIT
#include "qt-window/AtSpiSignatures.h"

#include <algorithm>
#include <iterator>

namespace vekkar {
namespace {

struct Method {
    std::string_view interface;
    std::string_view member;
    std::string_view signature;
};

constexpr std::string_view kAccessible = "org.a11y.atspi.Accessible";
constexpr std::string_view kAction = "org.a11y.atspi.Action";
constexpr std::string_view kApplication = "org.a11y.atspi.Application";
constexpr std::string_view kComponent = "org.a11y.atspi.Component";
constexpr std::string_view kEditableText = "org.a11y.atspi.EditableText";
constexpr std::string_view kSelection = "org.a11y.atspi.Selection";
constexpr std::string_view kText = "org.a11y.atspi.Text";
constexpr std::string_view kProperties = "org.freedesktop.DBus.Properties";

constexpr Method kMethods[] = {
    {kAccessible, "GetChildAtIndex", "i"},
    {kAccessible, "GetChildren", ""},
    {kAccessible, "GetIndexInParent", ""},
    {kAccessible, "GetRelationSet", ""},
    {kAccessible, "GetRole", ""},
    {kAccessible, "GetRoleName", ""},
    {kAccessible, "GetLocalizedRoleName", ""},
    {kAccessible, "GetState", ""},
    {kAccessible, "GetAttributes", ""},
    {kAccessible, "GetApplication", ""},
    {kAccessible, "GetInterfaces", ""},

    {kAction, "GetDescription", "i"},
    {kAction, "GetName", "i"},
    {kAction, "GetLocalizedName", "i"},
    {kAction, "GetKeyBinding", "i"},
    {kAction, "GetActions", ""},
    {kAction, "DoAction", "i"},

    {kApplication, "GetLocale", "u"},

    {kComponent, "Contains", "iiu"},
    {kComponent, "GetAccessibleAtPoint", "iiu"},
    {kComponent, "GetExtents", "u"},
    {kComponent, "GetPosition", "u"},
    {kComponent, "GetSize", ""},
    {kComponent, "GetLayer", ""},
    {kComponent, "GetMDIZOrder", ""},
    {kComponent, "GrabFocus", ""},
    {kComponent, "GetAlpha", ""},
    {kComponent, "SetExtents", "iiiiu"},
    {kComponent, "SetPosition", "iiu"},
    {kComponent, "SetSize", "ii"},
    {kComponent, "ScrollTo", "u"},
    {kComponent, "ScrollToPoint", "uii"},

    {kEditableText, "SetTextContents", "s"},
    {kEditableText, "InsertText", "isi"},
    {kEditableText, "CopyText", "ii"},
    {kEditableText, "CutText", "ii"},
    {kEditableText, "DeleteText", "ii"},
    {kEditableText, "PasteText", "i"},

    {kSelection, "GetSelectedChild", "i"},
    {kSelection, "SelectChild", "i"},
    {kSelection, "DeselectSelectedChild", "i"},
    {kSelection, "IsChildSelected", "i"},
    {kSelection, "SelectAll", ""},
    {kSelection, "ClearSelection", ""},
    {kSelection, "DeselectChild", "i"},

    {kText, "GetStringAtOffset", "iu"},
    {kText, "GetText", "ii"},
    {kText, "SetCaretOffset", "i"},
    {kText, "GetTextBeforeOffset", "iu"},
    {kText, "GetTextAtOffset", "iu"},
    {kText, "GetTextAfterOffset", "iu"},
    {kText, "GetCharacterAtOffset", "i"},
    {kText, "GetAttributeValue", "is"},
    {kText, "GetAttributes", "i"},
    {kText, "GetDefaultAttributes", ""},
    {kText, "GetCharacterExtents", "iu"},
    {kText, "GetOffsetAtPoint", "iiu"},
    {kText, "GetNSelections", ""},
    {kText, "GetSelection", "i"},
    {kText, "AddSelection", "ii"},
    {kText, "RemoveSelection", "i"},
    {kText, "SetSelection", "iii"},
    {kText, "GetRangeExtents", "iiu"},
    {kText, "GetBoundedRanges", "iiiiuuu"},
    {kText, "GetAttributeRun", "ib"},
    {kText, "GetDefaultAttributeSet", ""},
    {kText, "ScrollSubstringTo", "iiu"},
    {kText, "ScrollSubstringToPoint", "iiuii"},

    {kProperties, "Get", "ss"},
    {kProperties, "Set", "ssv"},
    {kProperties, "GetAll", "s"},
};

}  // namespace

std::optional<std::string_view> DeclaredSignature(std::string_view interface, std::string_view member) {
    const auto found = std::find_if(std::begin(kMethods), std::end(kMethods),
                                    [&](const Method& m) { return m.interface == interface && m.member == member; });
    if (found == std::end(kMethods)) return std::nullopt;
    return found->signature;
}

}  // namespace vekkar
