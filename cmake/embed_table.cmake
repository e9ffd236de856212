# Turns one table of language data (a UTF-8 text file) into a C++ source that holds it as a
# constant, so that the program reads no file at run time.
#   cmake -DINPUT=reading/letters.txt -DOUTPUT=letters_table.cpp -DNAME=kLetters -P embed_table.cmake
file(READ ${INPUT} text)
set(delimiter "mowa_table")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the text \")${delimiter}\"\", which ends the constant")
endif()
get_filename_component(file_name ${INPUT} NAME)
file(WRITE ${OUTPUT}
  "// Made from reading/${file_name} by cmake/embed_table.cmake: edit that file, not this one.\n"
  "#include \"reading/tables.h\"\n\n"
  "const std::string_view reading::tables::${NAME} = R\"${delimiter}(${text})${delimiter}\";\n")
