// Operations: game operations callable by name ("HomeScreen.StartGame"), the one registry behind
// button bindings in content, path events and the automation `call` command.
//   Operations::Bind<LevelPrefab>("LevelPrefab.Accelerate", &LevelPrefab::Accelerate);
// A bound member operation runs on the nearest component of its kind: on the calling object or
// its ancestors first, otherwise the first one in the active scene. When there is none, the call
// is logged and does nothing.
// Depends on: core, Reflect.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/content/Reflect.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace tt {

using OperationArgs = std::vector<std::string>;

class Operations {
public:
    // `origin` is the object that asks (a button, a path follower); may be null.
    using Fn = std::function<void(GameObject* origin, const OperationArgs& args)>;

    static void Register(const std::string& name, Fn fn);
    static bool Exists(const std::string& name);
    // False (with a log line) when the name is unknown.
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
        Register(name, [name, method](GameObject* origin, const OperationArgs&) {
            if (T* t = Target<T>(origin))
                (t->*method)();
            else
                Log::Warning("operation " + name + ": no component of its kind in the scene");
        });
    }
    // A member operation with one argument read from text (int, float, bool or string).
    template <class T, class A> static void Bind(const std::string& name, void (T::*method)(A)) {
        Register(name, [name, method](GameObject* origin, const OperationArgs& args) {
            T* t = Target<T>(origin);
            if (!t) {
                Log::Warning("operation " + name + ": no component of its kind in the scene");
                return;
            }
            using Arg = std::decay_t<A>;
            std::string text = args.empty() ? std::string() : args[0];
            if constexpr (std::is_same_v<Arg, bool>)
                (t->*method)(text == "1" || text == "true");
            else if constexpr (std::is_integral_v<Arg>)
                (t->*method)(static_cast<Arg>(text.empty() ? 0 : std::stoll(text)));
            else if constexpr (std::is_floating_point_v<Arg>)
                (t->*method)(static_cast<Arg>(text.empty() ? 0.0 : std::stod(text)));
            else
                (t->*method)(text);
        });
    }

private:
    static std::map<std::string, Fn>& Table();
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
