// Operations: game operations callable by name ("HomeScreen.StartGame"), the one registry behind
// button bindings in content, path events and the automation `call` command.
//   Operations::Bind<LevelPrefab>("LevelPrefab.Accelerate", &LevelPrefab::Accelerate);
// A bound member operation runs on the nearest component of its kind: on the calling object or
// its ancestors first, otherwise the first one in the active scene. When there is none, the call
// is logged and does nothing. Arguments are text ("ShopManager.ChangeSkin 3"); a bound operation
// knows its parameter's type, so content and scripts are checked against it when they are read,
// and a call whose arguments do not parse is logged and not run.
// Depends on: core, Reflect, NumberText.
#pragma once
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/content/NumberText.h"
#include "platform/content/Reflect.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace tt {

using OperationArgs = std::vector<std::string>;

// Reads an operation argument as A (bool: true/false/1/0; whole numbers within A's range;
// finite numbers; any text). False when the text is not one.
template <class A> bool ParseOperationArg(const std::string& text, A& out) {
    if constexpr (std::is_same_v<A, bool>) {
        if (text == "1" || text == "true") out = true;
        else if (text == "0" || text == "false") out = false;
        else return false;
        return true;
    } else if constexpr (std::is_arithmetic_v<A>) {
        return ParseNumberText(text, out);
    } else {
        out = text;
        return true;
    }
}

// What an argument of type A must be, for messages.
template <class A> std::string OperationArgKind() {
    if constexpr (std::is_same_v<A, bool>) return "true or false";
    else if constexpr (std::is_integral_v<A>)
        return "a whole number from " + std::to_string(std::numeric_limits<A>::min()) + " to " +
               std::to_string(std::numeric_limits<A>::max());
    else if constexpr (std::is_floating_point_v<A>) return "a number";
    else return "a word";
}

class Operations {
public:
    // `origin` is the object that asks (a button, a path follower); may be null.
    using Fn = std::function<void(GameObject* origin, const OperationArgs& args)>;
    // Says what is wrong with a call's arguments, or "" when they will do.
    using ArgCheck = std::function<std::string(const OperationArgs& args)>;

    // An operation that reads its arguments itself; `check` (none: any arguments) vets them.
    static void Register(const std::string& name, Fn fn, ArgCheck check = {});
    static bool Exists(const std::string& name);
    // "" when `name` exists and takes `args`; otherwise what is wrong.
    static std::string CheckArgs(const std::string& name, const OperationArgs& args);
    // False (with a log line) when the name is unknown or the arguments do not fit.
    static bool Invoke(const std::string& name, GameObject* origin, const OperationArgs& args = {});
    static std::vector<std::string> Names();

    // Finds the component an operation of kind T runs on.
    template <class T> static T* Target(GameObject* origin) {
        if (origin)
            if (T* t = origin->GetComponentInParent<T>()) return t;
        Scene* scene = Runtime::ActiveScene();
        return scene ? scene->FindFirst<T>() : nullptr;
    }

    // A member operation without arguments.
    template <class T> static void Bind(const std::string& name, void (T::*method)()) {
        Register(
            name,
            [name, method](GameObject* origin, const OperationArgs&) {
                if (T* t = Target<T>(origin))
                    (t->*method)();
                else
                    Log::Warning("operation " + name + ": no component of its kind in the scene");
            },
            [](const OperationArgs& args) { return args.empty() ? std::string() : "takes no argument"; });
    }
    // A member operation with one argument read from text (int, float, bool or string).
    template <class T, class A> static void Bind(const std::string& name, void (T::*method)(A)) {
        using Arg = std::decay_t<A>;
        Register(
            name,
            [name, method](GameObject* origin, const OperationArgs& args) {
                T* t = Target<T>(origin);
                if (!t) {
                    Log::Warning("operation " + name + ": no component of its kind in the scene");
                    return;
                }
                Arg value{};
                ParseOperationArg(args[0], value);  // vetted by the check before any call
                (t->*method)(value);
            },
            [](const OperationArgs& args) {
                Arg value{};
                if (args.size() == 1 && ParseOperationArg(args[0], value)) return std::string();
                return "takes one argument, " + OperationArgKind<Arg>() +
                       (args.size() == 1 ? ", not \"" + args[0] + "\"" : " (given " + std::to_string(args.size()) + ")");
            });
    }

private:
    struct Entry {
        Fn fn;           // runs the operation
        ArgCheck check;  // vets its arguments; empty: any
    };
    static std::map<std::string, Entry>& Table();
};

// A reference to an operation in content ("onClick": "HomeScreen.StartGame").
struct OperationRef {
    std::string name;   // the registered name; empty for none
    OperationArgs args; // fixed arguments written after the name ("Upgrade pearl")

    bool Invoke(GameObject* origin) const { return !name.empty() && Operations::Invoke(name, origin, args); }
    explicit operator bool() const { return !name.empty(); }
};

template <> struct Codec<OperationRef> {
    static void Read(const Json& j, OperationRef& out, LoadContext& ctx);
    static OrderedJson Write(const OperationRef& r);
    static std::string Expected() { return "an operation name (\"Type.Operation [args]\")"; }
};

}  // namespace tt
