// The beginning and the end of an instance.
#include <algorithm>
#include <new>

#include "base/platform/path.h"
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

void UseIniFolders(ApiLogger& logger, const IniSettings& settings) {
    if (!logger.GetLogCore()->IsErrStrInfoOn()) logger.SetLogFolder(FindText(settings, PARAM_LOG_DIRECTORY));
    if (*logger.GetDumpFolder() == '\0') logger.SetDumpFolder(FindText(settings, PARAM_DUMP_DIRECTORY));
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
    m_Check.Require(FileObject(ini_path, FileMode::Read).Open(), KOVA_ERR_FILE_OPEN | KOVA_ORIGIN_INI,
                    "inifile not open ->%s\n", ini_path);
    m_Check.Require(StrLength(ini_path, platform::PATH_CAPACITY).has_value(), KOVA_ERR_BUFFER,
                    "inifile path GetLength fail\n");
    // Everything that the instance opens later, at a job or a page, is then the file that its INI file named now.
    char absolute_ini_path[platform::PATH_CAPACITY];
    const platform::AbsolutePathResult made = platform::MakeAbsolutePath(ini_path, absolute_ini_path);
    m_Check.Require(made != platform::AbsolutePathResult::Unresolved, KOVA_ERR_BUFFER,
                    "current path GetLength() fail\n");
    m_Check.Require(made == platform::AbsolutePathResult::Made, KOVA_ERR_BUFFER, "inifile path GetLength fail\n");

    const IniSettings settings = ReadIniSettings(absolute_ini_path);
    UseIniFolders(m_Logger, settings);
    LoadParameters(settings);

    const int32_t type = ChooseSpoolType(m_Params, spool_func_type, m_Check);
    m_Check.Supported(callback, "spool func is KV_NULL");
    if (const std::string path = ReadSpoolTypeCommandPath(absolute_ini_path, type); !path.empty()) {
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
    const KovaErrorCode code = Run([&] { return Job().Terminate(); });
    m_Job.reset();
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
