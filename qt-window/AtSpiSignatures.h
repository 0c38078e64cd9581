// SPDX-License-Identifier: MIT
#pragma once
// The argument signatures that the AT-SPI interfaces declare for the
// methods Qt's bridge answers on the accessible objects' paths, the bounds
// of each argument, and the properties each interface declares, written
// from the interfaces' published descriptions (at-spi2-core's xml/ and
// D-Bus's standard Properties interface); one table says of each call who
// answers it. Qt's bridge reads a
// call's arguments by position and by value, whatever the message holds:
// a call of another signature, or one with arguments missing, must never
// reach it.

#include <optional>
#include <string_view>

namespace vekkar {

// A method as its interface declares it, with what each argument may be
// (`bounds`, one letter an argument, as the signature has them):
//   -  anything of its type
//   o  an offset in the object's text: 0 to its length
//   e  the end of a range in it: 0 to its length, or -1 for the end
//   l  a length of the string argument before it, within the field's bound
//   s  a string within the field's bound
//   c  one of the object's children, a  one of its actions
//   n  a number from 0 (a selection's)
//   u  coordinates: screen, window or parent (0 to 2)
//   i  an interface that the object has
// Who answers a call that passes: Qt's bridge; the bridge, which acts on
// it but sends no reply, so the program replies after it; the program
// itself (where the bridge's own answer would cost what the client asks);
// or nobody, as the bridge never answers it, so it is refused at once
// (NotSupported) rather than left to the client's time-out.
enum class Answer { Bridge, BridgeWithoutReply, Program, Refused };

struct DeclaredMethod {
    std::string_view interface;
    std::string_view member;
    std::string_view signature;
    std::string_view bounds;
    Answer answer = Answer::Bridge;
};

// A property as its interface declares it: its value's type (one letter of
// a signature), whether it may be written, and who answers Get and Set.
struct DeclaredProperty {
    std::string_view interface;
    std::string_view name;
    std::string_view type;
    bool writable = false;
    Answer get = Answer::Bridge;
    Answer set = Answer::Refused;
};

// The method `interface`.`member` of the table, or null where the table
// does not know it.
const DeclaredMethod* FindDeclaredMethod(std::string_view interface, std::string_view member);

// The property `interface`.`name` of the table, or null where the
// interface declares no such property.
const DeclaredProperty* FindDeclaredProperty(std::string_view interface, std::string_view name);

// The D-Bus interfaces that every object answers, whatever it exports.
bool EveryObjectHas(std::string_view interface);

}  // namespace vekkar
