#pragma once
// A component's handle on a service of its engine (the wallet, the sound manager, the
// level host ...): looked up on first use, and again only once the one kept has gone.

#include "platform/core/instances.h"

namespace furrow {

template <class T>
T* kept(Ref<T>& cache, const Instances& instances) {
    if (!cache) cache = instances.get<T>();
    return cache.get();
}

}  // namespace furrow
