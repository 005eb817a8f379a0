#pragma once
// The plug-in as a host sees it: a shared library with three entry points
// looked up by name.

#include <string>

class PluginLibrary {
public:
    using DBSyncFunction = int (*)(void* application, void* connection, void* session);
    using ExFPreEtiquetaFunction = int (*)(void* application, unsigned char modal);
    using LibExitFunction = void (*)();

    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Loads the library (its load-time steps run) and finds the entry points.
    bool load(const std::string& path, std::string& error);
    // Unloads it; false with the loader's message on failure.
    bool unload(std::string& error);

    DBSyncFunction DBSync = nullptr;
    ExFPreEtiquetaFunction Ex_F_PreEtiqueta = nullptr;
    LibExitFunction LibExit = nullptr;

private:
    void* handle_ = nullptr;
};
