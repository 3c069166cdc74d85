target_sources(kemr406t PRIVATE
  mainwindow.h
  mainwindow.cpp
  mainwindow_link.cpp
  mainwindow.ui
)
