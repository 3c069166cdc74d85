target_sources(kemr406t PRIVATE
  chart/eqchart.h
  chart/eqchart.cpp
  chart/ctouchviewpeq.h
  chart/ctouchviewpeq.cpp
)
