# Links with LLD where it is installed (scripts/install-deps.sh installs it): the same programs,
# linked in a fraction of the time GNU ld takes for the layers and the many test programs.
# -DQUORREL_LLD=OFF links with the compiler's default linker.
option(QUORREL_LLD "Link with LLD when it is available" ON)
if(QUORREL_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" QUORREL_HAVE_LLD)
  if(QUORREL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
