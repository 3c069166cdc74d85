# The main window: one class, one implementation file per concern.
target_sources(kemr406t PRIVATE
  mainwindow/mainwindow.h
  mainwindow/mainwindowshared.h
  mainwindow/mainwindow.ui
  mainwindow/mainwindow.cpp
  mainwindow/mainwindow_connection.cpp
  mainwindow/mainwindow_load.cpp
  mainwindow/mainwindow_replies.cpp
  mainwindow/mainwindow_outputs.cpp
  mainwindow/mainwindow_roles.cpp
  mainwindow/mainwindow_bands.cpp
  mainwindow/mainwindow_curve.cpp
  mainwindow/mainwindow_eqmode.cpp
  mainwindow/mainwindow_crossover.cpp
  mainwindow/mainwindow_master.cpp
  mainwindow/mainwindow_texts.cpp
  mainwindow/mainwindow_frame.cpp
  mainwindow/mainwindow_menus.cpp
  mainwindow/mainwindow_scenes.cpp
  mainwindow/mainwindow_presets.cpp
  mainwindow/mainwindow_firmware.cpp
  mainwindow/mainwindow_lock.cpp
)
