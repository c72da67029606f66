#pragma once
// A system library opened on first use rather than at start: the HTTP client's TLS stack and the
// desktop notifications' toolkit cost several MiB of memory when linked in, and a headless race
// uses neither. Opened by its soname; missing, it is logged once and the caller does without.
#include <memory>
#include <string>

namespace platform {

class SharedLibrary {
public:
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The library, or null (and a log line) when it cannot be opened.
    static std::unique_ptr<SharedLibrary> Open(const std::string& soname);

    // The function named `name` in the library or the libraries it needs; null (and a log line)
    // when there is none.
    template <class F>
    F* Function(const char* name) const {
        return reinterpret_cast<F*>(Address(name));
    }

private:
    explicit SharedLibrary(void* handle, std::string soname) : _handle(handle), _soname(std::move(soname)) {}
    void* Address(const char* name) const;

    void* _handle;
    std::string _soname;
};

}  // namespace platform
