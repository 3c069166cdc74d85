target_sources(kemr406t PRIVATE
  controls/cs_slider.h controls/cs_slider.cpp
  controls/dlineedit.h controls/dlineedit.cpp
  controls/dcombobox.h controls/dcombobox.cpp
  controls/dscrollarea.h controls/dscrollarea.cpp
  controls/dtoolbutton.h controls/dtoolbutton.cpp
  controls/switchbutton.h controls/switchbutton.cpp
  controls/tipdialog.h controls/tipdialog.cpp controls/tipdialog.ui
  controls/waitdialog.h controls/waitdialog.cpp controls/waitdialog.ui
  controls/framelessframe.h controls/framelessframe.cpp
  controls/inputhold.h controls/inputhold.cpp
  controls/widgetlook.h
)
