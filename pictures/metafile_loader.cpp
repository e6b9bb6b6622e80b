#include "metafile_loader.h"

#include <array>
#include <filesystem>
#include <map>

#include <dlfcn.h>

#include "metafile/metafile_module.h"
#include "module_location.h"
#include "picture_files.h"

namespace fs = std::filesystem;

namespace {

std::string &GivenPath()
{
    static std::string path;
    return path;
}

// The module's entry point, or the reason it could not be had. Each path is
// loaded once and kept: a module that failed to load fails every metafile
// the same way.
struct Module {
    DecodeMetafileEntry decode = nullptr;
    std::string error;
};

const Module &LoadedModule()
{
    static std::map<std::string, Module> modules;
    const std::string path = MetafileModulePath();
    auto known = modules.find(path);
    if (known == modules.end()) {
        Module loaded;
        // RTLD_LOCAL: its libraries' symbols (libwmf's and libUEMF's share
        // names) stay out of the program's namespace.
        void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle)
            loaded.decode =
                reinterpret_cast<DecodeMetafileEntry>(dlsym(handle, DecodeMetafileSymbol));
        if (!loaded.decode) {
            const char *reason = dlerror();
            loaded.error = "Cannot load the metafile decoder \"" + path + "\". " +
                           (reason ? reason : "No entry point");
        }
        known = modules.emplace(path, std::move(loaded)).first;
    }
    return known->second;
}

} // namespace

void SetMetafileModulePath(const std::string &path)
{
    GivenPath() = path;
}

std::string MetafileModulePath()
{
    if (!GivenPath().empty())
        return GivenPath();
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return MetafileModuleFileName;
    const fs::path beside = program.parent_path() / MetafileModuleFileName;
    if (fs::exists(beside, error))
        return beside.string();
    return (program.parent_path() / MetafileModuleFolderFromProgram / MetafileModuleFileName)
        .lexically_normal()
        .string();
}

QImage DecodeWithMetafileModule(const QByteArray &bytes)
{
    const Module &module = LoadedModule();
    if (!module.decode)
        throw PictureError(module.error);
    QImage image;
    std::array<char, 512> error{};
    if (!module.decode(bytes.constData(), size_t(bytes.size()), &image, error.data(), error.size()))
        throw PictureError(error.data());
    return image;
}
