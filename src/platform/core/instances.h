#pragma once
// The instances an engine keeps by type: the one wallet, sound manager or game
// registry a game names with a static accessor, and settings that hold for one
// run. Each engine has its own table, so two engines in one process share none.

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "platform/core/ref.h"

namespace furrow {

class Instances {
public:
    // The registered instance of T, or nullptr when there is none or it was destroyed.
    template <class T>
    T* get() const {
        auto it = refs_.find(std::type_index(typeid(T)));
        Living* p = it == refs_.end() ? nullptr : it->second.get();
        return p ? static_cast<T*>(p) : nullptr;
    }
    // Registers `instance` as the T of this engine; a live one already there stays.
    template <class T>
    T* claim(T* instance) {
        if (T* live = get<T>()) return live;
        refs_[std::type_index(typeid(T))] = Ref<Living>(instance);
        return instance;
    }
    // State of type T owned by this engine, made on first use.
    template <class T>
    T& state() {
        auto& slot = owned_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    std::unordered_map<std::type_index, Ref<Living>> refs_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> owned_;
};

}  // namespace furrow
