# Hardening flags for every target, as Debian builds its own binaries.
# Included before any target so that the directory-wide options reach them all.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

# PIE: -fPIE on the objects from the property, -pie on the link from the
# policy CMP0083 (NEW under cmake_minimum_required 3.25).
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(OUTPUT_VARIABLE _velmora_pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(FATAL_ERROR "The compiler cannot link position-independent executables:\n${_velmora_pie_output}")
endif()

check_cxx_compiler_flag(-fstack-protector-strong VELMORA_HAS_STACK_PROTECTOR_STRONG)
if(NOT VELMORA_HAS_STACK_PROTECTOR_STRONG)
  message(FATAL_ERROR "The compiler does not take -fstack-protector-strong")
endif()
add_compile_options(-fstack-protector-strong)

# glibc's fortified calls need the optimiser (without it the header warns,
# which -Werror turns into a failure), and under AddressSanitizer they would
# bypass its interceptors and hide the overflows it is there to find.
# -U first: some toolchains predefine a different level.
if(NOT "address" IN_LIST VELMORA_SANITIZE)
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

add_link_options(LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
