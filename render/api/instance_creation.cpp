// The beginning and the end of an instance.
#include <algorithm>
#include <new>

#include "base/platform/path.h"
#include "base/util/ini_profile.h"
#include "render/api/ini_settings.h"
#include "render/api/instance.h"

namespace kova::render {
namespace {

// Creating these turns logs and dumps on for every instance, whatever its INI file says.
constexpr const char* FIXED_LOG_FOLDER = "\\tmp\\kovalog";
constexpr const char* FIXED_DUMP_FOLDER = "\\tmp\\kovaimg";

constexpr int32_t INTERFACE_VERSION = 300;
constexpr const char* LIBRARY_VERSION = "2.0.1.10391";

// For a printer that lists no spool function types.
constexpr int32_t BASIC_SPOOL_TYPES[] = {KOVA_SPOOL_BYTES, KOVA_SPOOL_TAGGED, KOVA_SPOOL_INK_AMOUNT,
                                         KOVA_SPOOL_HALFTONE};
// What KOVA_SPOOL_DEFAULT prefers to KOVA_SPOOL_BYTES.
constexpr int32_t PREFERRED_SPOOL_TYPES[] = {KOVA_SPOOL_PAGE_IMAGE, KOVA_SPOOL_BYTES_CD, KOVA_SPOOL_BYTES_CU};

int32_t ChooseSpoolType(const CPRTInfoSet& params, int32_t type, const Checker& check) {
    std::span<const int32_t> supported = params.Ints(PARAM_SUPPORTED_SPOOL_TYPES);
    if (supported.empty()) supported = BASIC_SPOOL_TYPES;
    if (type == KOVA_SPOOL_DEFAULT) {
        const auto preferred = std::ranges::find_first_of(supported, PREFERRED_SPOOL_TYPES);
        type = preferred == supported.end() ? KOVA_SPOOL_BYTES : *preferred;
    }
    check.InRange(Contains(supported, type), "spool_func_type(%d) is not support\n", type);
    return type;
}

const char* FindText(const IniSettings& settings, ParamID id) {
    const auto found = std::ranges::find(settings.texts, id, &IniSettings::Text::id);
    return found == settings.texts.end() ? nullptr : found->value.c_str();
}

void UseFixedFolders(ApiLogger& logger) {
    const platform::NativePath log_folder(FIXED_LOG_FOLDER);
    const platform::NativePath dump_folder(FIXED_DUMP_FOLDER);
    if (platform::IsTrustedDirectory(log_folder.CStr())) logger.SetLogFolder(log_folder.CStr());
    if (platform::IsTrustedDirectory(dump_folder.CStr())) logger.SetDumpFolder(dump_folder.CStr());
}

// A folder that exists must take every file that goes there, or no log would be lost for want of a longer path.
void UseIniFolders(ApiLogger& logger, const IniSettings& settings, const Checker& check) {
    if (!logger.GetLogCore()->IsErrStrInfoOn()) {
        const char* folder = FindText(settings, PARAM_LOG_DIRECTORY);
        check.Require(logger.SetLogFolder(folder) || !DirectoryExists(folder), KOVA_ERR_BUFFER,
                      "path of INI key OR is too long for its logs\n");
    }
    if (*logger.GetDumpFolder() == '\0') {
        const char* folder = FindText(settings, PARAM_DUMP_DIRECTORY);
        check.Require(logger.SetDumpFolder(folder) || !DirectoryExists(folder), KOVA_ERR_BUFFER,
                      "path of INI key IB is too long for its dumps\n");
    }
}

// The INI file, and the path by which the instance names it from now on.
struct IniFile {
    std::string path;
    IniProfile profile;
};

// By its absolute path, so that the files it names are those of this moment wherever the current folder moves. Where
// the current folder has no such name that leads to the file, the host's own path names it, as long as the current
// folder stays.
IniFile ReadIniFile(const char* ini_path, const Checker& check) {
    IniFile ini;
    char absolute_path[platform::PATH_CAPACITY];
    const platform::AbsolutePathResult made = platform::MakeAbsolutePath(ini_path, absolute_path);
#ifdef _WIN32
    // Windows opens no longer path by these names, relative or not.
    check.Require(made != platform::AbsolutePathResult::TooLong, KOVA_ERR_BUFFER, "inifile path GetLength fail\n");
#endif
    const char* const paths[] = {made == platform::AbsolutePathResult::Made ? absolute_path : nullptr, ini_path};
    for (const char* path : paths) {
        if (!path) continue;
        const KovaErrorCode loaded = ini.profile.Load(path);
        if (loaded == KOVA_ERR_MEMORY) throw std::bad_alloc();
        if (loaded != KOVA_OK) continue;
        ini.path = path;
        return ini;
    }
    check.Require(false, KOVA_ERR_FILE_OPEN | KOVA_ORIGIN_INI, "inifile not open ->%s\n", ini_path);
    return ini;
}

}  // namespace

KovaErrorCode Instance::CreateInstance(const char* ini_path, KovaCallback callback, void* user_data) {
    const KovaErrorCode code =
        Run(CallEvent::Create, [&] { return Create(ini_path, KOVA_SPOOL_DEFAULT, callback, user_data); });
    m_Logger.LogCreateInstance(ini_path);
    return Logged(code);
}

KovaErrorCode Instance::CreateInstance2(const char* ini_path, int32_t spool_func_type, KovaCallback callback,
                                        void* user_data) {
    const KovaErrorCode code =
        Run(CallEvent::Create, [&] { return Create(ini_path, spool_func_type, callback, user_data); });
    m_Logger.LogCreateInstance2(ini_path, spool_func_type);
    return Logged(code);
}

KovaErrorCode Instance::Create(const char* ini_path, int32_t spool_func_type, KovaCallback callback, void* user_data) {
    UseFixedFolders(m_Logger);
    m_Check.Supported(ini_path, "ini file path is KV_NULL");
    FileObject ini_file(ini_path, FileMode::Read);
    if (!ini_file.Open() && ini_file.OpenFailure() == KOVA_ERR_MEMORY) throw std::bad_alloc();
    m_Check.Require(ini_file.IsOpen(), KOVA_ERR_FILE_OPEN | KOVA_ORIGIN_INI, "inifile not open ->%s\n", ini_path);
    m_Check.Require(StrLength(ini_path, platform::HOST_PATH_CAPACITY).has_value(), KOVA_ERR_BUFFER,
                    "inifile path GetLength fail\n");
    // Read once: a file that does not open a second time for want of memory must not read as one without the key.
    const IniFile ini = ReadIniFile(ini_path, m_Check);

    const char* unformed_key = nullptr;
    const IniSettings settings = ReadIniSettings(ini.profile, ini.path.c_str(), unformed_key);
    UseIniFolders(m_Logger, settings, m_Check);
    m_Check.Require(!unformed_key, KOVA_ERR_BUFFER, UNFORMED_PATH_MESSAGE, unformed_key);
    LoadParameters(settings);

    const int32_t type = ChooseSpoolType(m_Params, spool_func_type, m_Check);
    m_Check.Supported(callback, "spool func is KV_NULL");
    const std::string path = ReadSpoolTypeCommandPath(ini.profile, ini.path.c_str(), type, m_Check);
    if (!path.empty()) {
        if (const KovaErrorCode code = m_Params.SetText(PARAM_COMMAND_RESOURCE_PATH, path.c_str())) return code;
    }
    return CreateJobController(type, callback, user_data);
}

void Instance::LoadParameters(const IniSettings& settings) {
    const char* path = FindText(settings, PARAM_PRINT_MODE_PATH);
    m_Check.Require(path, KOVA_ERR_FILE_OPEN, "PMI path is not in the INI file\n");
    const KovaErrorCode loaded = m_Containers.LoadFirst(path);
    m_Check.Require(loaded == KOVA_OK, loaded, "PMI path or PMI file analysis error\n");
    const KovaErrorCode initialised = m_Params.Initialize(settings);
    m_Check.Require(initialised == KOVA_OK, initialised, "%s", m_Params.Message());
}

KovaErrorCode Instance::CreateJobController(int32_t spool_func_type, KovaCallback callback, void* user_data) {
    try {
        m_Job = CreateJobCtrl(spool_func_type, m_Params, m_Logger, m_Description);
    } catch (const std::bad_alloc&) {
        m_Check.Require(false, KOVA_ERR_MEMORY, "new fail (Job Controler)\n");
    }
    if (const KovaErrorCode code = m_Description.SetSpoolType(spool_func_type)) return code;
    // Only for commands that carry them; a printer need not define the two.
    m_Params.SetInt(PARAM_INTERFACE_VERSION, INTERFACE_VERSION);
    m_Params.SetText(PARAM_LIBRARY_VERSION, LIBRARY_VERSION);
    m_Logger.AddLevel(m_Params.Int(PARAM_LOG_LEVEL).value_or(0));
    return m_Job->Init(spool_func_type, callback, user_data);
}

KovaErrorCode Instance::DeleteInstance() {
    m_Logger.LogCall("KOVA_DeleteInstance");
    // The host of a lost job has been told to delete the instance, so it goes whatever its closing commands do.
    const bool lost = JobLost();
    const uint64_t handed_on = HandedOn();
    const KovaErrorCode code = Run([&] { return Job().Terminate(); });
    // Closing commands that memory stopped before they left go out when the deletion is made again.
    const bool again = (code & KOVA_CATEGORY_MASK) == KOVA_ERR_MEMORY && HandedOn() == handed_on;
    if (lost || !again) m_Job.reset();
    return Logged(lost ? KOVA_OK : code);
}

KovaErrorCode Instance::Logged(KovaErrorCode code) const {
    m_Logger.LogReturnCode(code);
    return code;
}

JobCtrl& Instance::Job() const {
    m_Check.Require(m_Job != nullptr, KOVA_ERR_INTERNAL, "JobCtrl is KV_NULL (Job Controler)\n");
    return *m_Job;
}

}  // namespace kova::render
