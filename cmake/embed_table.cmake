# Turns one table of language data (a UTF-8 text file) into a C++ source that holds it as a
# constant, so that the program reads no file at run time.
#   cmake -DINPUT=reading/letters.txt -DOUTPUT=letters_table.cpp -DNAME=kLetters -P embed_table.cmake
# A table of another folder names its folder, its header and the constant's namespace:
#   -DFOLDER=sd_mowa -DHEADER=sd_mowa/tables.h -DNAMESPACE=sd_mowa::tables
if(NOT DEFINED FOLDER)
  set(FOLDER reading)
endif()
if(NOT DEFINED HEADER)
  set(HEADER reading/tables.h)
endif()
if(NOT DEFINED NAMESPACE)
  set(NAMESPACE reading::tables)
endif()
file(READ ${INPUT} text)
set(delimiter "mowa_table")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the text \")${delimiter}\"\", which ends the constant")
endif()
get_filename_component(file_name ${INPUT} NAME)
file(WRITE ${OUTPUT}
  "// Made from ${FOLDER}/${file_name} by cmake/embed_table.cmake: edit that file, not this one.\n"
  "#include \"${HEADER}\"\n\n"
  "const std::string_view ${NAMESPACE}::${NAME} = R\"${delimiter}(${text})${delimiter}\";\n")
