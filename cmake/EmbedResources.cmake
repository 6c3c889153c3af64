# Turns the Windows resource script into the Linux program's embedded
# resources, so both builds take their strings and images from one list.
# Run in script mode: cmake -DRC_FILE=... -DIDS_FILE=... -DOUTPUT=... -P this
#
# Understood: "#define NAME number" in the ids header; "ID TYPE "file""
# lines for ICON, PNG and BITMAP; "ID "text"" lines inside STRINGTABLE;
# "ID MENU" blocks with an optional LANGUAGE line, nested POPUP "text"
# blocks, MENUITEM "text", ID and MENUITEM SEPARATOR. Anything else inside a
# menu stops the build, so the two platforms cannot silently differ.

file(STRINGS "${IDS_FILE}" id_lines REGEX "^#define[ \t]+[A-Z_0-9]+[ \t]+[0-9]+")
foreach(line IN LISTS id_lines)
  string(REGEX REPLACE "^#define[ \t]+([A-Z_0-9]+)[ \t]+([0-9]+).*" "\\1;\\2" pair "${line}")
  list(GET pair 0 name)
  list(GET pair 1 value)
  set(ID_${name} ${value})
endforeach()

function(resolve_id token out)
  if(token MATCHES "^[0-9]+$")
    set(${out} ${token} PARENT_SCOPE)
  elseif(DEFINED ID_${token})
    set(${out} ${ID_${token}} PARENT_SCOPE)
  else()
    message(FATAL_ERROR "Unknown resource id ${token} in ${RC_FILE}")
  endif()
endfunction()

get_filename_component(rc_dir "${RC_FILE}" DIRECTORY)
file(STRINGS "${RC_FILE}" rc_lines ENCODING UTF-8)
set(in_strings FALSE)
set(menu_id "")
set(menu_depth 0)
set(menu_rows "")
set(binary_asm "")
set(binary_decls "")
set(binary_rows "")
set(string_rows "")
set(depends "")
foreach(line IN LISTS rc_lines)
  string(STRIP "${line}" line)
  if(NOT menu_id STREQUAL "")
    # Inside a menu: depth 0 until its BEGIN, then one more per open block.
    if(line STREQUAL "" OR line MATCHES "^//")
    elseif(line MATCHES "^LANGUAGE[ \t]" AND menu_depth EQUAL 0)
    elseif(line STREQUAL "BEGIN")
      math(EXPR menu_depth "${menu_depth} + 1")
    elseif(line STREQUAL "END")
      math(EXPR menu_depth "${menu_depth} - 1")
      if(menu_depth EQUAL 0)
        set(menu_id "")
      endif()
    elseif(menu_depth GREATER 0 AND line MATCHES "^POPUP[ \t]+L?\"(.*)\"$")
      math(EXPR level "${menu_depth} - 1")
      string(APPEND menu_rows "    {${menu_id}, ${level}, 'P', 0, L\"${CMAKE_MATCH_1}\"},\n")
    elseif(menu_depth GREATER 0 AND line MATCHES "^MENUITEM[ \t]+SEPARATOR$")
      math(EXPR level "${menu_depth} - 1")
      string(APPEND menu_rows "    {${menu_id}, ${level}, 'S', 0, L\"\"},\n")
    elseif(menu_depth GREATER 0 AND line MATCHES "^MENUITEM[ \t]+L?\"(.*)\"[ \t]*,[ \t]*([A-Z_0-9]+)$")
      set(text "${CMAKE_MATCH_1}")
      resolve_id("${CMAKE_MATCH_2}" command)
      math(EXPR level "${menu_depth} - 1")
      string(APPEND menu_rows "    {${menu_id}, ${level}, 'I', ${command}, L\"${text}\"},\n")
    else()
      message(FATAL_ERROR "Menu line not understood in ${RC_FILE}: ${line}")
    endif()
  elseif(line MATCHES "^([A-Z_0-9]+)[ \t]+MENU$")
    resolve_id("${CMAKE_MATCH_1}" menu_id)
    set(menu_depth 0)
  elseif(line MATCHES "^STRINGTABLE")
    set(in_strings TRUE)
  elseif(in_strings AND line STREQUAL "END")
    set(in_strings FALSE)
  elseif(in_strings AND line MATCHES "^([A-Z_0-9]+)[ \t,]+L?\"(.*)\"$")
    resolve_id("${CMAKE_MATCH_1}" id)
    set(string_rows "${string_rows}    {${id}, L\"${CMAKE_MATCH_2}\"},\n")
  elseif(line MATCHES "^([A-Z_0-9]+)[ \t]+(ICON|PNG|BITMAP)[ \t]+\"([^\"]+)\"$")
    resolve_id("${CMAKE_MATCH_1}" id)
    set(type "${CMAKE_MATCH_2}")
    set(path "${rc_dir}/${CMAKE_MATCH_3}")
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "Missing resource file ${path}")
    endif()
    set(symbol "tarvolen_res_${type}_${id}")
    string(APPEND binary_asm "    \".section .rodata\\n.balign 16\\n.global ${symbol}\\n${symbol}:\\n.incbin \\\"${path}\\\"\\n.global ${symbol}_end\\n${symbol}_end:\\n.byte 0\\n.previous\\n\"\n")
    string(APPEND binary_decls "extern \"C\" const unsigned char ${symbol}[];\nextern \"C\" const unsigned char ${symbol}_end[];\n")
    string(APPEND binary_rows "    {${id}, \"${type}\", ${symbol}, static_cast<std::size_t>(${symbol}_end - ${symbol})},\n")
  endif()
endforeach()

set(content "// Generated from ${RC_FILE} by cmake/EmbedResources.cmake; do not edit.\n")
string(APPEND content "#include <cstring>\n\n#include \"platform/linux/windows/embedded_resources.h\"\n\n")
if(binary_asm)
  string(APPEND content "asm(\n${binary_asm});\n\n${binary_decls}\n")
endif()
string(APPEND content "namespace gtkplatform {\n\nnamespace {\n\n")
string(APPEND content "const EmbeddedResource kResources[] = {\n${binary_rows}    {0, \"\", nullptr, 0},\n};\n\n")
string(APPEND content "const EmbeddedString kStrings[] = {\n${string_rows}    {0, nullptr},\n};\n\n")
string(APPEND content "const EmbeddedMenuEntry kMenuEntries[] = {\n${menu_rows}    {0, 0, 0, 0, nullptr},\n};\n\n}  // namespace\n\n")
string(APPEND content [=[
const EmbeddedResource* FindEmbeddedResource(int id, const char* type) {
    for (const EmbeddedResource& resource : kResources) {
        if (resource.data != nullptr && resource.id == id && std::strcmp(resource.type, type) == 0) {
            return &resource;
        }
    }
    return nullptr;
}

std::size_t FindEmbeddedMenu(int id, const EmbeddedMenuEntry** first) {
    std::size_t count = 0;
    *first = nullptr;
    for (const EmbeddedMenuEntry& entry : kMenuEntries) {
        if (entry.text != nullptr && entry.menuId == id) {
            if (count == 0) {
                *first = &entry;
            }
            ++count;
        }
    }
    return count;
}

const EmbeddedString* FindEmbeddedString(int id) {
    for (const EmbeddedString& entry : kStrings) {
        if (entry.text != nullptr && entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace gtkplatform
]=])
file(WRITE "${OUTPUT}.tmp" "${content}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
