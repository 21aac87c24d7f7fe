# The engine's sources for the native builds (the fuzzer's here, the validation benchmark's in
# bench/validate/native): every engine source but the DLL's entry point and the options dialog
# (windows only), and the parts of the framework's core that the engine uses. Needs ZEL_ROOT.
file(GLOB zel_engine_sources CONFIGURE_DEPENDS ${ZEL_ROOT}/engine/*.cpp ${ZEL_ROOT}/engine/*/*.cpp)
list(FILTER zel_engine_sources EXCLUDE REGEX "/tests/|/dialog/|/DllMain\\.cpp$")
set(zel_framework_sources
  ${ZEL_ROOT}/framework/core/CharsetLabels.cpp
  ${ZEL_ROOT}/framework/core/CommonDialogs.cpp
  ${ZEL_ROOT}/framework/core/DeclaredCharset.cpp
  ${ZEL_ROOT}/framework/core/DiskFile.cpp
  ${ZEL_ROOT}/framework/core/FileName.cpp
  ${ZEL_ROOT}/framework/core/List.cpp
  ${ZEL_ROOT}/framework/core/LetterCase.cpp
  ${ZEL_ROOT}/framework/core/Object.cpp
  ${ZEL_ROOT}/framework/core/OutputLineEnds.cpp
  ${ZEL_ROOT}/framework/core/ProcessWatch.cpp
  ${ZEL_ROOT}/framework/core/Properties.cpp
  ${ZEL_ROOT}/framework/core/Registry.cpp
  ${ZEL_ROOT}/framework/core/SafeSave.cpp
  ${ZEL_ROOT}/framework/core/SaveFileCalls.cpp
  ${ZEL_ROOT}/framework/core/SaveIdentity.cpp
  ${ZEL_ROOT}/framework/core/SaveRecord.cpp
  ${ZEL_ROOT}/framework/core/SaveTexts.cpp
  ${ZEL_ROOT}/framework/core/SaveKeptCopies.cpp
  ${ZEL_ROOT}/framework/core/SaveRecovery.cpp
  ${ZEL_ROOT}/framework/core/SaveSettling.cpp
  ${ZEL_ROOT}/framework/core/SaveLeftoverWords.cpp
  ${ZEL_ROOT}/framework/core/SaveFailureWords.cpp
  ${ZEL_ROOT}/framework/core/SaveProof.cpp
  ${ZEL_ROOT}/framework/core/Sha256.cpp
  ${ZEL_ROOT}/framework/core/Base64.cpp
  ${ZEL_ROOT}/framework/core/ScreenPlaces.cpp
  ${ZEL_ROOT}/framework/core/ShellExec.cpp
  ${ZEL_ROOT}/framework/core/Streams.cpp
  ${ZEL_ROOT}/framework/core/Strings.cpp
  ${ZEL_ROOT}/framework/core/SysUtils.cpp
  ${ZEL_ROOT}/framework/core/Utf8Chars.cpp)
