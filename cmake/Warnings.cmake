# One warning set for our own targets (not for the dependencies).
function(tg_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                         -Wno-unused-parameter)
endfunction()
