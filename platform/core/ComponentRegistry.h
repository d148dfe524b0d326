#pragma once
// Component types declare their fields and handlers once, here; the scene loader, the buttons,
// the deferred calls and the headless runner all find them by name. So do the models a shape
// may name: the loader refuses a name not held here, the window makes the mesh.
//
//   registry.add<Upgradeler>("Upgradeler")
//       .field("sehirscriptler", &Upgradeler::sehirscriptler)      // a reference: required
//       .field("taptaptime", &Upgradeler::taptaptime)              // a number: optional
//       .field("cark11", [](Upgradeler& u) -> GameObject*& { return u.wheels[0][0]; })
//       .handler("OnlineArtis", &Upgradeler::OnlineArtis);
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Parts.h"
#include "platform/scene/Mesh.h"

namespace spinville {

// What the scene file gives for one field. The loader implements it; every accessor reports a
// wrong type, a missing object or a missing part as a scene error naming file, object and field.
class FieldReader {
  public:
    virtual ~FieldReader() = default;
    virtual int32_t asInt() = 0;
    virtual float asFloat() = 0;
    virtual bool asBool() = 0;
    virtual std::string asText() = 0;
    virtual GameObject& asObject() = 0;
    virtual TextLabel& asLabel() = 0;
    virtual Button& asButton() = 0;
    virtual SoundSource& asSound() = 0;
    virtual ParticleEffect& asParticles() = 0;
    virtual Animator& asAnimator() = 0;
    virtual Collider& asCollider() = 0;
    virtual Renderer& asRenderer() = 0;
    virtual const Material& asMaterial() = 0;
    virtual SoundClip asClip() = 0;
    // The one component of the named type on the referenced object.
    virtual Component& asComponent(std::string_view typeName, const std::type_info& type) = 0;
    virtual size_t arraySize() = 0;
    virtual FieldReader& element(size_t index) = 0;
};

template <class T>
struct ComponentTypeName;  // specialised by ComponentRegistry::add

namespace field_binding {

template <class M>
struct Binder {
    static constexpr bool isReference = true;
    static void bind(M& slot, FieldReader& r) {
        static_assert(
            std::is_pointer_v<M> && std::is_base_of_v<Component, std::remove_pointer_t<M>>,
            "unsupported field type");
        using C = std::remove_pointer_t<M>;
        slot = &static_cast<C&>(r.asComponent(ComponentTypeName<C>::name, typeid(C)));
    }
};

#define SPINVILLE_VALUE_BINDER(Type, expr)                            \
    template <>                                                       \
    struct Binder<Type> {                                             \
        static constexpr bool isReference = false;                    \
        static void bind(Type& slot, FieldReader& r) { slot = expr; } \
    };
#define SPINVILLE_REF_BINDER(Type, expr)                              \
    template <>                                                       \
    struct Binder<Type> {                                             \
        static constexpr bool isReference = true;                     \
        static void bind(Type& slot, FieldReader& r) { slot = expr; } \
    };

SPINVILLE_VALUE_BINDER(int32_t, r.asInt())
SPINVILLE_VALUE_BINDER(float, r.asFloat())
SPINVILLE_VALUE_BINDER(bool, r.asBool())
SPINVILLE_VALUE_BINDER(std::string, r.asText())
SPINVILLE_REF_BINDER(SoundClip, r.asClip())
SPINVILLE_REF_BINDER(GameObject*, &r.asObject())
SPINVILLE_REF_BINDER(Transform*, &r.asObject().transform())
SPINVILLE_REF_BINDER(TextLabel*, &r.asLabel())
SPINVILLE_REF_BINDER(Button*, &r.asButton())
SPINVILLE_REF_BINDER(SoundSource*, &r.asSound())
SPINVILLE_REF_BINDER(ParticleEffect*, &r.asParticles())
SPINVILLE_REF_BINDER(Animator*, &r.asAnimator())
SPINVILLE_REF_BINDER(Collider*, &r.asCollider())
SPINVILLE_REF_BINDER(Renderer*, &r.asRenderer())
SPINVILLE_REF_BINDER(const Material*, &r.asMaterial())
#undef SPINVILLE_VALUE_BINDER
#undef SPINVILLE_REF_BINDER

template <class E>
struct Binder<std::vector<E>> {
    static constexpr bool isReference = Binder<E>::isReference;
    static void bind(std::vector<E>& slot, FieldReader& r) {
        slot.clear();
        for (size_t i = 0; i < r.arraySize(); ++i) {
            E e{};
            Binder<E>::bind(e, r.element(i));
            slot.push_back(std::move(e));
        }
    }
};

}  // namespace field_binding

struct FieldInfo {
    std::string name;
    bool required = false;  // references are required, numbers, flags and texts are not
    std::function<void(Component&, FieldReader&)> bind;
    size_t minElements = 0;  // an array the component indexes: the fewest elements it works with
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;  // in declaration order
    std::map<std::string, std::function<void(Component&)>, std::less<>> handlers;
    std::function<bool(const Component&)> isInstance;

    const FieldInfo* findField(std::string_view fieldName) const;
    const std::function<void(Component&)>* findHandler(std::string_view handlerName) const;
};

template <class C>
class ComponentTypeBuilder {
  public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // A member field (also one that C inherits).
    template <class M, class B>
    requires std::is_base_of_v<B, C> ComponentTypeBuilder& field(const char* name, M B::*member) {
        return add<M>(
            name, [member](Component& c) -> M& { return static_cast<C&>(c).*member; },
            field_binding::Binder<M>::isReference);
    }
    // A field reached through an accessor (an element of a table, say).
    template <class Accessor>
    requires(std::is_invocable_v<Accessor, C&> &&
             !std::is_member_pointer_v<Accessor>) ComponentTypeBuilder& field(const char* name,
                                                                              Accessor accessor) {
        using M = std::remove_reference_t<std::invoke_result_t<Accessor, C&>>;
        return add<M>(
            name, [accessor](Component& c) -> M& { return accessor(static_cast<C&>(c)); },
            field_binding::Binder<M>::isReference);
    }
    // A reference the scene may leave out.
    template <class M, class B>
    requires std::is_base_of_v<B, C> ComponentTypeBuilder& optionalField(const char* name,
                                                                         M B::*member) {
        field(name, member);
        type_.fields.back().required = false;
        return *this;
    }

    // The field just declared is an array that the component indexes up to `count` elements
    // (one per wheel slot, say): the scene loader refuses a scene that gives fewer.
    ComponentTypeBuilder& atLeast(size_t count) {
        type_.fields.back().minElements = count;
        return *this;
    }

    template <class B>
    requires std::is_base_of_v<B, C> ComponentTypeBuilder& handler(const char* name,
                                                                   void (B::*method)()) {
        type_.handlers[name] = [method](Component& c) { (static_cast<C&>(c).*method)(); };
        return *this;
    }

  private:
    template <class M, class Get>
    ComponentTypeBuilder& add(const char* name, Get get, bool required) {
        type_.fields.push_back({name, required, [get](Component& c, FieldReader& r) {
                                    field_binding::Binder<M>::bind(get(c), r);
                                }});
        return *this;
    }
    ComponentType& type_;
};

// Makes a model's mesh in metres (or in a primitive's unit space when it keeps the scale).
using ModelMaker = std::function<Mesh()>;

class ComponentRegistry {
  public:
    template <class C>
    ComponentTypeBuilder<C> add(std::string name) {
        ComponentTypeName<C>::name = name;
        auto& type = types_[name];
        type.name = name;
        type.create = [] { return std::make_unique<C>(); };
        type.isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        return ComponentTypeBuilder<C>(type);
    }

    const ComponentType* find(std::string_view name) const;
    const std::map<std::string, ComponentType, std::less<>>& types() const { return types_; }

    void addModel(std::string name, ModelMaker make) { models_[std::move(name)] = std::move(make); }
    const ModelMaker* findModel(std::string_view name) const;
    const std::map<std::string, ModelMaker, std::less<>>& models() const { return models_; }

  private:
    std::map<std::string, ComponentType, std::less<>> types_;
    std::map<std::string, ModelMaker, std::less<>> models_;
};

template <class T>
struct ComponentTypeName {
    static inline std::string name;
};

// Every game subsystem adds its types here, and the game's look its models
// (game/RegisterComponents.cpp calls them all).
void registerGameComponents(ComponentRegistry& registry);

}  // namespace spinville
