// SPDX-License-Identifier: MIT
#include "qt-window/AtSpiSignatures.h"

#include <algorithm>
#include <iterator>

namespace vekkar {
namespace {

// The interface names exactly as they appear on the bus; the lookups below compare them by plain
// string equality, so a call must name its interface in full and with the same case to be found.
constexpr std::string_view kAccessible = "org.a11y.atspi.Accessible";
constexpr std::string_view kAction = "org.a11y.atspi.Action";
constexpr std::string_view kApplication = "org.a11y.atspi.Application";
constexpr std::string_view kComponent = "org.a11y.atspi.Component";
constexpr std::string_view kEditableText = "org.a11y.atspi.EditableText";
constexpr std::string_view kSelection = "org.a11y.atspi.Selection";
constexpr std::string_view kText = "org.a11y.atspi.Text";
constexpr std::string_view kValue = "org.a11y.atspi.Value";
constexpr std::string_view kImage = "org.a11y.atspi.Image";
constexpr std::string_view kHyperlink = "org.a11y.atspi.Hyperlink";
constexpr std::string_view kProperties = "org.freedesktop.DBus.Properties";
constexpr std::string_view kIntrospectable = "org.freedesktop.DBus.Introspectable";
constexpr std::string_view kPeer = "org.freedesktop.DBus.Peer";

// Each row gives a method's argument signature and one bounds letter per signature letter, so both
// strings are always the same length: GetRangeExtents "iiu" with "--u" leaves both offsets
// unbounded and limits only the coordinate type to 0 to 2, while InsertText "isi" with "o-l"
// bounds the position by the text and the length by the string before it. An empty signature means
// the method takes no arguments, and rows with no Answer default to Bridge.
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
    {kAction, "GetLocalizedName", "i", "a", Answer::Refused},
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
    {kComponent, "ScrollTo", "u", "-", Answer::Refused},
    {kComponent, "ScrollToPoint", "uii", "u--", Answer::Refused},

    {kEditableText, "SetTextContents", "s", "s"},
    {kEditableText, "InsertText", "isi", "o-l", Answer::Program},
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

    {kText, "GetStringAtOffset", "iu", "o-", Answer::Refused},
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
    {kText, "GetRangeExtents", "iiu", "--u", Answer::Program},
    {kText, "GetBoundedRanges", "iiiiuuu", "----u--", Answer::Refused},
    {kText, "GetAttributeRun", "ib", "o-"},
    {kText, "GetDefaultAttributeSet", "", ""},
    {kText, "ScrollSubstringTo", "iiu", "oe-", Answer::Refused},
    {kText, "ScrollSubstringToPoint", "iiuii", "oeu--", Answer::Refused},

    {kProperties, "Get", "ss", "i-"},
    {kProperties, "Set", "ssv", "i--"},
    // Qt's bridge takes GetAll for Get and reads the property's name from
    // an argument that is not there.
    {kProperties, "GetAll", "s", "i", Answer::Refused},
};

// Qt's bridge turns a Get into the method "Get" + the name, and a Set into
// "Set" + the name, reading the arguments that method would have: only a
// declared property may reach it, and a Set only where it is writable.
constexpr DeclaredProperty kDeclaredProperties[] = {
    {kAccessible, "Name", "s"},
    {kAccessible, "Description", "s"},
    {kAccessible, "Parent", "(so)"},
    {kAccessible, "ChildCount", "i"},
    {kAccessible, "Locale", "s"},
    {kAccessible, "AccessibleId", "s"},
    {kAccessible, "HelpText", "s"},

    {kAction, "NActions", "i"},

    // The registry gives the application its id, and waits for no reply.
    {kApplication, "ToolkitName", "s"},
    {kApplication, "Version", "s"},
    {kApplication, "AtspiVersion", "s"},
    {kApplication, "Id", "i", true, Answer::Bridge, Answer::BridgeWithoutReply},

    {kSelection, "NSelectedChildren", "i"},

    {kText, "CharacterCount", "i"},
    {kText, "CaretOffset", "i"},

    {kValue, "MinimumValue", "d"},
    {kValue, "MaximumValue", "d"},
    {kValue, "MinimumIncrement", "d"},
    {kValue, "CurrentValue", "d", true, Answer::Bridge, Answer::Bridge},
    {kValue, "Text", "s"},

    {kImage, "ImageDescription", "s"},
    {kImage, "ImageLocale", "s"},

    {kHyperlink, "NAnchors", "n"},
    {kHyperlink, "StartIndex", "i"},
    {kHyperlink, "EndIndex", "i"},
};

}  // namespace

// Searches linearly for the first row that matches both interface and member, so a member that two
// interfaces declare, such as GetAttributes on Accessible and on Text, resolves to its own row
// with its own signature.
const DeclaredMethod* FindDeclaredMethod(std::string_view interface, std::string_view member) {
    const auto found = std::find_if(std::begin(kMethods), std::end(kMethods), [&](const DeclaredMethod& m) {
        return m.interface == interface && m.member == member;
    });
    // The pointer refers to an element of a static constexpr array, so it stays valid for the
    // whole run; a name that is not listed gives null.
    return found == std::end(kMethods) ? nullptr : &*found;
}

// Works the same way for properties. For example, Application.Id finds the row that is writable,
// whose Get goes to the bridge and whose Set goes to the bridge without a reply; any name that is
// not listed gives null.
const DeclaredProperty* FindDeclaredProperty(std::string_view interface, std::string_view name) {
    const auto found =
        std::find_if(std::begin(kDeclaredProperties), std::end(kDeclaredProperties),
                     [&](const DeclaredProperty& p) { return p.interface == interface && p.name == name; });
    return found == std::end(kDeclaredProperties) ? nullptr : &*found;
}

// True only for the three standard D-Bus interfaces; every AT-SPI name in the tables above, such
// as kText, gives false.
bool EveryObjectHas(std::string_view interface) {
    return interface == kProperties || interface == kIntrospectable || interface == kPeer;
}

}  // namespace vekkar
