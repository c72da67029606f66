/*
 * Ties a dlopen handle to the object that owns it, so function pointers taken from the library are
 * good only while that object lives.
 */
#include "platform/library/SharedLibrary.h"

#include "engine/core/Debug.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::~SharedLibrary() {
    if (_handle) dlclose(_handle);
}

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& soname) {
    // RTLD_NOW resolves the library's functions here, so an unresolved one makes the open fail
    // instead of a later call.
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        engine::Debug::LogWarning("[Library] " + soname + " cannot be opened (" + (why ? why : "?") + ")");
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, soname));
}

void* SharedLibrary::Address(const char* name) const {
    dlerror();
    void* address = dlsym(_handle, name);
    if (!address) engine::Debug::LogWarning("[Library] " + _soname + " has no " + name);
    return address;
}

}  // namespace platform
