# The three libraries, the host's header, and a package: find_package(KOVA) gives the target KOVA::KOVA_KG.
# The other two libraries are loaded through the paths in a printer's INI file, so nothing links them.
# On Windows the DLLs go to bin/ and their import libraries to lib/; KOVA::KOVA_KG links through libKOVA_KG.dll.a.

include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(KOVA_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KOVA)

install(TARGETS KOVA_KG KOVA_HT KOVA_MW EXPORT KOVA INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/kova/kova.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kova)
install(EXPORT KOVA NAMESPACE KOVA:: FILE KOVAConfig.cmake DESTINATION ${KOVA_PACKAGE_DIR})

write_basic_package_version_file(KOVAConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KOVAConfigVersion.cmake DESTINATION ${KOVA_PACKAGE_DIR})
