# Turns one table of language data (a UTF-8 text file) into a C++ source that holds it as a
# constant, so that the program reads no file at run time. Each variable is required: the
# table, the source made, the constant's name, the table's path in the project (for the note
# at the top), the header that declares the constant and the constant's namespace.
#   cmake -DINPUT=/src/reading/letters.txt -DOUTPUT=letters_table.cpp -DNAME=kLetters -DFROM=reading/letters.txt
#         -DHEADER=reading/tables.h -DNAMESPACE=reading::tables -P embed_table.cmake
foreach(variable INPUT OUTPUT NAME FROM HEADER NAMESPACE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "embed_table.cmake needs -D${variable}=...")
  endif()
endforeach()
file(READ ${INPUT} text)
set(delimiter "mowa_table")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the text \")${delimiter}\"\", which ends the constant")
endif()
file(WRITE ${OUTPUT}
  "// Made from ${FROM} by cmake/embed_table.cmake: edit that file, not this one.\n"
  "#include \"${HEADER}\"\n\n"
  "const std::string_view ${NAMESPACE}::${NAME} = R\"${delimiter}(${text})${delimiter}\";\n")
