/*
 * Opens a shared library at run time, looks up its entry points and closes it again. A load that
 * misses one of them unloads the library and fails, so a successful load means that all the
 * pointers can be called. Unloading clears them before the library goes, so none is left pointing
 * into unmapped code.
 */
#include "PluginLibrary.h"

#include <dlfcn.h>

PluginLibrary::~PluginLibrary() {
    std::string ignored;
    unload(ignored);
}

bool PluginLibrary::load(const std::string& path, std::string& error) {
    // RTLD_NOW makes unresolved functions fail here, with a message, and not at their first call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        error = dlerror();
        return false;
    }
    DBSync = reinterpret_cast<DBSyncFunction>(dlsym(handle_, "DBSync"));
    Ex_F_PreEtiqueta = reinterpret_cast<ExFPreEtiquetaFunction>(dlsym(handle_, "Ex_F_PreEtiqueta"));
    LibExit = reinterpret_cast<LibExitFunction>(dlsym(handle_, "LibExit"));
    if (DBSync == nullptr || Ex_F_PreEtiqueta == nullptr || LibExit == nullptr) {
        error = "pontos de entrada ausentes em " + path;
        unload(error);
        return false;
    }
    return true;
}

bool PluginLibrary::unload(std::string& error) {
    DBSync = nullptr;
    Ex_F_PreEtiqueta = nullptr;
    LibExit = nullptr;
    if (handle_ == nullptr) return true;
    void* handle = handle_;
    handle_ = nullptr;
    if (dlclose(handle) == 0) return true;
    error = dlerror();
    return false;
}
