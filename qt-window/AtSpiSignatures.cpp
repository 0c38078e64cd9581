// SPDX-License-Identifier: MIT
#include "qt-window/AtSpiSignatures.h"

#include <algorithm>
#include <iterator>

namespace vekkar {
namespace {

constexpr std::string_view kAccessible = "org.a11y.atspi.Accessible";
constexpr std::string_view kAction = "org.a11y.atspi.Action";
constexpr std::string_view kApplication = "org.a11y.atspi.Application";
constexpr std::string_view kComponent = "org.a11y.atspi.Component";
constexpr std::string_view kEditableText = "org.a11y.atspi.EditableText";
constexpr std::string_view kSelection = "org.a11y.atspi.Selection";
constexpr std::string_view kText = "org.a11y.atspi.Text";
constexpr std::string_view kProperties = "org.freedesktop.DBus.Properties";
constexpr std::string_view kIntrospectable = "org.freedesktop.DBus.Introspectable";
constexpr std::string_view kPeer = "org.freedesktop.DBus.Peer";

constexpr DeclaredMethod kMethods[] = {
    {kIntrospectable, "Introspect", "", ""},
    {kPeer, "Ping", "", ""},
    {kPeer, "GetMachineId", "", ""},

    {kAccessible, "GetChildAtIndex", "i", "c"},
    {kAccessible, "GetChildren", "", ""},
    {kAccessible, "GetIndexInParent", "", ""},
    {kAccessible, "GetRelationSet", "", ""},
    {kAccessible, "GetRole", "", ""},
    {kAccessible, "GetRoleName", "", ""},
    {kAccessible, "GetLocalizedRoleName", "", ""},
    {kAccessible, "GetState", "", ""},
    {kAccessible, "GetAttributes", "", ""},
    {kAccessible, "GetApplication", "", ""},
    {kAccessible, "GetInterfaces", "", ""},

    {kAction, "GetDescription", "i", "a"},
    {kAction, "GetName", "i", "a"},
    {kAction, "GetLocalizedName", "i", "a"},
    {kAction, "GetKeyBinding", "i", "a"},
    {kAction, "GetActions", "", ""},
    {kAction, "DoAction", "i", "a"},

    {kApplication, "GetLocale", "u", "-"},

    {kComponent, "Contains", "iiu", "--u"},
    {kComponent, "GetAccessibleAtPoint", "iiu", "--u"},
    {kComponent, "GetExtents", "u", "u"},
    {kComponent, "GetPosition", "u", "u"},
    {kComponent, "GetSize", "", ""},
    {kComponent, "GetLayer", "", ""},
    {kComponent, "GetMDIZOrder", "", ""},
    {kComponent, "GrabFocus", "", ""},
    {kComponent, "GetAlpha", "", ""},
    {kComponent, "SetExtents", "iiiiu", "----u"},
    {kComponent, "SetPosition", "iiu", "--u"},
    {kComponent, "SetSize", "ii", "--"},
    {kComponent, "ScrollTo", "u", "-"},
    {kComponent, "ScrollToPoint", "uii", "u--"},

    {kEditableText, "SetTextContents", "s", "s"},
    {kEditableText, "InsertText", "isi", "o-l"},
    {kEditableText, "CopyText", "ii", "oe"},
    {kEditableText, "CutText", "ii", "oe"},
    {kEditableText, "DeleteText", "ii", "oe"},
    {kEditableText, "PasteText", "i", "o"},

    {kSelection, "GetSelectedChild", "i", "n"},
    {kSelection, "SelectChild", "i", "c"},
    {kSelection, "DeselectSelectedChild", "i", "n"},
    {kSelection, "IsChildSelected", "i", "c"},
    {kSelection, "SelectAll", "", ""},
    {kSelection, "ClearSelection", "", ""},
    {kSelection, "DeselectChild", "i", "c"},

    {kText, "GetStringAtOffset", "iu", "o-"},
    {kText, "GetText", "ii", "oe"},
    {kText, "SetCaretOffset", "i", "o"},
    {kText, "GetTextBeforeOffset", "iu", "o-"},
    {kText, "GetTextAtOffset", "iu", "o-"},
    {kText, "GetTextAfterOffset", "iu", "o-"},
    {kText, "GetCharacterAtOffset", "i", "o"},
    {kText, "GetAttributeValue", "is", "o-"},
    {kText, "GetAttributes", "i", "o"},
    {kText, "GetDefaultAttributes", "", ""},
    {kText, "GetCharacterExtents", "iu", "ou"},
    {kText, "GetOffsetAtPoint", "iiu", "--u"},
    {kText, "GetNSelections", "", ""},
    {kText, "GetSelection", "i", "n"},
    {kText, "AddSelection", "ii", "oe"},
    {kText, "RemoveSelection", "i", "n"},
    {kText, "SetSelection", "iii", "noe"},
    {kText, "GetRangeExtents", "iiu", "--u"},
    {kText, "GetBoundedRanges", "iiiiuuu", "----u--"},
    {kText, "GetAttributeRun", "ib", "o-"},
    {kText, "GetDefaultAttributeSet", "", ""},
    {kText, "ScrollSubstringTo", "iiu", "oe-"},
    {kText, "ScrollSubstringToPoint", "iiuii", "oeu--"},

    {kProperties, "Get", "ss", "i-"},
    {kProperties, "Set", "ssv", "i--"},
    {kProperties, "GetAll", "s", "i"},
};

}  // namespace

const DeclaredMethod* FindDeclaredMethod(std::string_view interface, std::string_view member) {
    const auto found = std::find_if(std::begin(kMethods), std::end(kMethods), [&](const DeclaredMethod& m) {
        return m.interface == interface && m.member == member;
    });
    return found == std::end(kMethods) ? nullptr : &*found;
}

bool EveryObjectHas(std::string_view interface) {
    return interface == kProperties || interface == kIntrospectable || interface == kPeer;
}

}  // namespace vekkar
