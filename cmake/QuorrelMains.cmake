# quorrel_main_for(<out> <prefix> <fallback> <libs>...): the main of a test or benchmark linked
# with <libs>, the one that registers the components of the highest layer among them
# (<prefix>_game or <prefix>_engine), or <fallback> for a program below the engine.
function(quorrel_main_for out prefix fallback)
  set(libs ${ARGN})
  if("game" IN_LIST libs OR "quorrel_app" IN_LIST libs)
    set(${out} ${prefix}_game PARENT_SCOPE)
  elseif("engine" IN_LIST libs)
    set(${out} ${prefix}_engine PARENT_SCOPE)
  else()
    set(${out} ${fallback} PARENT_SCOPE)
  endif()
endfunction()
