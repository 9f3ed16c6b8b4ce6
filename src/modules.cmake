# The modules and the modules each may use: the one table of the layers. It drives every module's link
# line (src/<module>/CMakeLists.txt calls zav_module_link) and the test that reads every
# `#include "<module>/..."` of src/ (tests/layers/check_includes.cmake). A module may use only modules
# listed before it, so the table is also the layer order, lowest first.
#
#   zav_module(NAME [USES module...] [HEADERS module...] [GUI])
#     USES     modules whose headers it includes and whose libraries it links
#     HEADERS  modules whose headers it includes without linking them: interfaces only (the Surface a
#              Qt surface implements, the entry point of the PDF module loaded with dlopen)
#     GUI      built only with the desktop (Qt); the others build without Qt
set(ZAV_MODULES)
set(ZAV_QT_FREE_MODULES)
macro(zav_module name)
    cmake_parse_arguments(_zav_module "GUI" "" "USES;HEADERS" ${ARGN})
    foreach(_zav_used IN LISTS _zav_module_USES _zav_module_HEADERS)
        if(NOT _zav_used IN_LIST ZAV_MODULES)
            message(FATAL_ERROR "modules.cmake: ${name} uses ${_zav_used}, which is not a module listed before it")
        endif()
    endforeach()
    list(APPEND ZAV_MODULES ${name})
    if(NOT _zav_module_GUI)
        list(APPEND ZAV_QT_FREE_MODULES ${name})
    endif()
    set(ZAV_USES_${name} ${_zav_module_USES})
    set(ZAV_HEADERS_${name} ${_zav_module_HEADERS})
    set(ZAV_GUI_${name} ${_zav_module_GUI})
endmacro()

zav_module(core)
zav_module(setup       USES core)
zav_module(palmdb      USES core)
zav_module(maps        USES core)
zav_module(install     USES core)
zav_module(advanced    USES core setup)
zav_module(zav         USES core palmdb)
zav_module(reports     USES core zav)
zav_module(hostformats USES core)
zav_module(exchange    USES core setup palmdb maps install advanced zav hostformats)
zav_module(qtsurface   HEADERS reports GUI)
zav_module(cli         USES core setup maps install advanced zav reports exchange HEADERS qtsurface)
zav_module(ui          USES core setup maps install advanced zav reports exchange qtsurface cli GUI)

# Links the library zav_<name> with the libraries of the modules the table lets it use.
function(zav_module_link name)
    foreach(used IN LISTS ZAV_USES_${name})
        target_link_libraries(zav_${name} PUBLIC zav_${used})
    endforeach()
endfunction()
