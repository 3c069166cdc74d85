target_sources(kemr406t PRIVATE
  share/placeholder.cpp
)
