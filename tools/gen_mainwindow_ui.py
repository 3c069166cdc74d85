#!/usr/bin/env python3
"""Writes src/mainwindow/mainwindow.ui, the Designer form of the main window.

The 31 equaliser band columns, the 20 curve buttons and the 20 output strips
are regular, so the whole form is generated here and the result is committed.

    python3 tools/gen_mainwindow_ui.py            # rewrite src/mainwindow/mainwindow.ui
    python3 tools/gen_mainwindow_ui.py --check    # fail when the file is stale
    python3 tools/gen_mainwindow_ui.py --objects  # print object names and classes
"""

import argparse
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
UI_PATH = ROOT / "src" / "mainwindow" / "mainwindow.ui"

FORM_FAMILY = "微软雅黑"
IMAGE = ":/prefix/image/"

BAND_COUNT = 31
OUTPUT_COUNT = 20

# Column layout and inner row layout of each band column; Designer numbered
# them in the order they were created, not by band.
BAND_LAYOUTS = [
    ("verticalLayout_3", "horizontalLayout_3"),
    ("verticalLayout_5", "horizontalLayout_6"),
    ("verticalLayout_8", "horizontalLayout_12"),
    ("verticalLayout_7", "horizontalLayout_13"),
    ("verticalLayout_6", "horizontalLayout_14"),
    ("verticalLayout_9", "horizontalLayout_15"),
    ("verticalLayout_10", "horizontalLayout_16"),
    ("verticalLayout_11", "horizontalLayout_17"),
    ("verticalLayout_12", "horizontalLayout_18"),
    ("verticalLayout_13", "horizontalLayout_19"),
    ("verticalLayout_14", "horizontalLayout_20"),
    ("verticalLayout_15", "horizontalLayout_21"),
    ("verticalLayout_16", "horizontalLayout_22"),
    ("verticalLayout_18", "horizontalLayout_23"),
    ("verticalLayout_19", "horizontalLayout_24"),
    ("verticalLayout_20", "horizontalLayout_25"),
    ("verticalLayout_21", "horizontalLayout_26"),
    ("verticalLayout_22", "horizontalLayout_27"),
    ("verticalLayout_23", "horizontalLayout_28"),
    ("verticalLayout_24", "horizontalLayout_30"),
    ("verticalLayout_25", "horizontalLayout_31"),
    ("verticalLayout_41", "horizontalLayout_32"),
    ("verticalLayout_26", "horizontalLayout_34"),
    ("verticalLayout_27", "horizontalLayout_35"),
    ("verticalLayout_28", "horizontalLayout_37"),
    ("verticalLayout_29", "horizontalLayout_38"),
    ("verticalLayout_30", "horizontalLayout_39"),
    ("verticalLayout_31", "horizontalLayout_41"),
    ("verticalLayout_32", "horizontalLayout_46"),
    ("verticalLayout_39", "horizontalLayout_48"),
    ("verticalLayout_40", "horizontalLayout_49"),
]

# Promoted classes: class, base class, header, and for a container the method that takes
# its content. DScrollArea is a QScrollArea, but declared as a plain container: uic then
# creates the strips' content with the area as parent (DScrollArea moves it into its
# viewport while it is still empty) instead of without parent, and setWidget() finds it in
# place; reparenting the filled content would restyle every strip a second time.
CUSTOM_WIDGETS = [
    ("DComboBox", "QComboBox", "dcombobox.h", None),
    ("DLineEdit", "QLineEdit", "dlineedit.h", None),
    ("CS_Slider", "QSlider", "cs_slider.h", None),
    ("DScrollArea", "QAbstractScrollArea", "dscrollarea.h", "setWidget"),
    ("CTouchViewPEQ", "QWidget", "ctouchviewpeq.h", None),
    ("ChannelWindows", "QWidget", "channelwindows.h", None),
]

# Slots of MainWindow bound by name: widget, signal.
AUTO_CONNECTED = [
    ("pushButton_Min", "clicked()"),
    ("pushButton_Max", "clicked()"),
    ("pushButton_Close", "clicked()"),
    ("pushButton_Mode", "clicked()"),
    ("toolButton_Load", "clicked()"),
    ("toolButton_Save", "clicked()"),
    ("comboBox_Main_Sound", "currentIndexChanged(int)"),
    ("comboBox_Mix_Sound", "currentIndexChanged(int)"),
    ("toolButton_Mode", "clicked()"),
    ("toolButton_Bridge", "clicked()"),
    ("toolButton_ReOutPut", "clicked()"),
    ("toolButton_Link", "clicked()"),
    ("toolButton_Connect", "clicked()"),
    ("toolButton_PEQ_Reset", "clicked()"),
    ("toolButton_PEQ_Recover", "clicked()"),
    ("toolButton_PEQ_GEQ", "clicked()"),
    ("comboBox_HT", "currentIndexChanged(int)"),
    ("comboBox_HS", "currentIndexChanged(int)"),
    ("comboBox_LT", "currentIndexChanged(int)"),
    ("comboBox_LS", "currentIndexChanged(int)"),
    ("lineEdit_H_Vol", "editingFinished()"),
    ("lineEdit_L_Vol", "editingFinished()"),
    ("lineEdit_Main_Vol", "editingFinished()"),
    ("verticalSlider_Vol", "valueChanged(int)"),
    ("toolButton_Mute", "clicked()"),
]

# ---------------------------------------------------------------- style sheets


def sheet(*rules):
    """Joins (selector, [declarations]) rules, or lists of them, into one sheet."""
    flat = []
    for rule in rules:
        if isinstance(rule, list):
            flat.extend(rule)
        else:
            flat.append(rule)
    out = []
    for selector, decls in flat:
        out.append(selector + "{\n" + "".join("\t" + d + ";\n" for d in decls) + "}\n")
    return "".join(out)


TOOL_BUTTON_GROUP = [
    ("QToolButton", [
        "border-radius:5px",
        "border: 1px solid rgb(128, 128, 128)",
        "color: rgb(220, 220, 220)",
        "background-color: rgba(0, 0, 0, 0)",
    ]),
    ("QToolButton:hover", [
        "color: rgb(255, 255, 255)",
        "border: 1px solid rgb(252, 67, 65)",
    ]),
]

COMBO_POPUP_RULES = [
    ("QComboBox QAbstractItemView", [
        "outline: 0px solid gray",
        "color: rgb(220, 220, 220)",
        "background-color: rgb(72, 72, 72)",
    ]),
    ("QComboBox QAbstractItemView::item", [
        "background-color:rgba(0, 0, 0, 0)",
        "height: 25px",
    ]),
    ("QComboBox QAbstractItemView::item:hover", [
        "background-color: rgb(100, 100, 100)",
        "color: rgb(255, 255, 255)",
    ]),
]

COMBO_BOX_GROUP = [
    ("QComboBox", [
        "color: rgb(220, 220, 220)",
        "background-color: rgba(0, 0, 0, 0)",
        "border: 1px solid rgb(128, 128, 128)",
        "border-radius:2px",
    ]),
] + COMBO_POPUP_RULES

VERTICAL_SLIDER_GROUP = [
    ("QSlider::groove:vertical", [
        "width:3px",
        "background-color: rgb(150, 150, 150)",
    ]),
    ("QSlider::handle:vertical", [
        "height:12px",
        "margin-left:-5px",
        "margin-right:-5px",
        "border-radius:6px",
        "background:qradialgradient(spread:pad,cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,"
        "stop:0.9 rgba(220, 220, 220, 255),stop:0.95 rgba(176, 176, 176, 255))",
    ]),
    ("QSlider::sub-page:vertical", ["background-color: rgb(28, 31, 36)"]),
    ("QSlider::add-page:vertical", ["background-color: rgb(252, 67, 65)"]),
]


def horizontal_scroll_bar(height, radius, min_width):
    handle = ["border-radius:%dpx" % radius]
    if min_width:
        handle.append("min-width: 20px")
    return [
        ("QScrollBar:horizontal", [
            "border: 0px",
            "background-color: rgb(43, 43, 45)",
            "height: %dpx" % height,
            "margin: 0px 0px 0 0px",
        ]),
        ("QScrollBar::handle:horizontal", ["background: rgb(150, 150, 150)"] + handle),
        ("QScrollBar::handle:horizontal:hover", ["background: rgb(252, 67, 65)"] + handle),
        ("QScrollBar::add-line:horizontal", [
            "border: 0px",
            "background-color: rgba(255, 255, 255,0)",
            "width: 10px",
            "subcontrol-position: right",
            "subcontrol-origin: margin",
        ]),
        ("QScrollBar::sub-line:horizontal", [
            "border:0px",
            "background-color: rgba(255, 255, 255,0)",
            "width: 20px",
            "subcontrol-position: left",
            "subcontrol-origin: margin",
        ]),
        ("QScrollBar:left-arrow:horizontal, QScrollBar::right-arrow:horizontal", [
            "border: 0px",
            "width: 3px",
            "height: 3px",
        ]),
        ("QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal", [
            "background: none",
        ]),
    ]


SHEET_TITLE = sheet(
    ("QWidget#TitleWidget", ["background-color: rgb(63, 72, 77)"]),
    ("QLabel", ["color: rgb(220, 220, 220)"]),
    ("QPushButton", ["background:rgba(100,100,100,0)"]),
    ("QPushButton#pushButton_Mode", [
        "color: rgb(220, 220, 220)",
        "background-color: rgba(0, 0, 0,0)",
        "border:0px",
    ]),
    ("QMenuBar", [
        "color: rgb(220, 220, 220)",
        "background-color:rgba(255,255,255,0)",
        "spacing:0px",
    ]),
    ("QMenuBar::item:selected", [
        "background:rgba(0, 0, 0, 0)",
        "color: rgb(252, 67, 65)",
    ]),
    ("QMenu", [
        "background:rgb(72, 72, 72)",
        "color: rgb(220, 220, 220)",
    ]),
    ("QMenu:selected", ["background:rgba(100,100,100,255)"]),
    ("QMenu::item:disabled", [
        "color: rgb(128, 128, 128)",
        "background:rgb(72, 72, 72)",
    ]),
)

SHEET_TOOL_ROW = sheet(
    ("QWidget#widget_T", [
        "border-top:2px solid rgb(23, 24, 29)",
        "background-color: rgb(41, 44, 51)",
        "color: rgb(200, 200, 200)",
    ]),
    ("QLabel", ["color: rgb(242, 242, 242)"]),
    TOOL_BUTTON_GROUP,
    ("#toolButton_Connect", [
        "border-radius:5px",
        "border: 1px solid rgb(128, 128, 128)",
        "color: rgb(220, 220, 220)",
        "background-color: rgb(106, 42, 50)",
    ]),
    ("#toolButton_Connect:hover", ["border: 1px solid rgb(66, 196, 35)"]),
    COMBO_BOX_GROUP,
)

SHEET_CURVE_ROW = sheet(
    ("QScrollArea#scrollArea_EQ_Curve", [
        "border: none",
        "border-top:2px solid rgb(23, 24, 29)",
    ]),
    ("QWidget#scrollAreaWidgetContents_4", ["background-color: rgb(41, 44, 51)"]),
    ("QToolButton", [
        "border:0px",
        "background-color: rgba(0, 0, 0,0)",
        "color: rgb(255, 255, 255)",
    ]),
    horizontal_scroll_bar(6, 3, False),
)

SHEET_EQ_VIEW = sheet(
    ("#widget_EQ", [
        "background-color: rgb(41, 44, 51)",
        "border-top:4px solid rgb(23, 24, 29)",
        "border-left:4px solid rgb(23, 24, 29)",
        "border-right:3px solid rgb(23, 24, 29)",
    ]),
    ("QCheckBox", ["color: rgb(200, 200, 200)"]),
    ("QScrollBar:vertical", [
        "border: 0px",
        "background-color: rgb(43, 43, 45)",
        "width: 12px",
        "margin: 0px 0px 0 0px",
    ]),
    ("QScrollBar::handle:vertical", [
        "background: rgb(133, 133, 133)",
        "border-radius:5px",
        "min-height: 20px",
    ]),
    ("QScrollBar::handle:vertical:hover", [
        "background: rgb(0, 187, 158)",
        "border-radius:5px",
        "min-height: 20px",
    ]),
    ("QScrollBar::add-line:vertical", [
        "border: 0px",
        "background-color: rgba(255, 255, 255,0)",
        "height: 10px",
        "subcontrol-position: right",
        "subcontrol-origin: margin",
    ]),
    ("QScrollBar::sub-line:vertical", [
        "border:0px",
        "background-color: rgba(255, 255, 255,0)",
        "height: 20px",
        "subcontrol-position: left",
        "subcontrol-origin: margin",
    ]),
    ("QScrollBar:top-arrow:vertical, QScrollBar::bottom-arrow:vertical", [
        "border: 0px",
        "width: 3px",
        "height: 3px",
    ]),
    ("QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical", ["background: none"]),
)

SHEET_EQ_NAME = sheet(
    ("QWidget#widget_eqName", [
        "border-left:3px solid rgb(23, 24, 29)",
        "border-top:3px solid rgb(23, 24, 29)",
        "border-bottom:3px solid rgb(23, 24, 29)",
        "background-color: rgb(41, 44, 51)",
    ]),
    ("QLabel", ["color: rgb(163, 163, 163)"]),
)

GREY_INDICATOR = [
    "width: 12px",
    "height: 12px",
    "border:2px solid rgb(60, 62,66)",
    "border-radius:7px",
    "background:qradialgradient(spread:pad,cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,"
    "stop:0.2 rgba(128, 135, 135, 255),stop:0.8 rgba(125, 125, 125, 255))",
]

SHEET_EQ_PARAM = sheet(
    ("#widget_eqParam", [
        "border-top:3px solid rgb(23, 24, 29)",
        "border-bottom:3px solid rgb(23, 24, 29)",
        "background-color: rgb(41, 44, 51)",
    ]),
    ("QLineEdit", [
        "border:1px solid rgb(128, 128,128)",
        "background-color: rgba(0, 0, 0, 0)",
        "color: rgb(220, 220, 220)",
    ]),
    ("QLabel", ["color: rgb(220, 220, 220)"]),
    ("QCheckBox::indicator", ["subcontrol-position:center  center"]),
    ("QCheckBox::indicator:disabled", GREY_INDICATOR),
    ("QCheckBox::indicator:enabled:unchecked,QCheckBox::indicator:disabled", GREY_INDICATOR),
    ("QCheckBox::indicator:enabled:checked", [
        "width: 12px",
        "height: 12px",
        "border-radius:6px",
        "background:qradialgradient(spread:pad,cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,"
        "stop:0.2 rgba(228, 51, 62, 255),stop:0.8 rgba(153, 5, 52, 255))",
    ]),
    VERTICAL_SLIDER_GROUP,
    ("QComboBox", [
        "color: rgb(220, 220, 220)",
        "background-color: rgba(0, 0, 0, 0)",
        "border: 1px solid rgb(128, 128, 128)",
        "border-radius:2px",
        "padding-right: 0px",
    ]),
    COMBO_POPUP_RULES,
    ("QComboBox::drop-down", ["border: none", "width: 0px"]),
)

SHEET_BYPASS = sheet(
    ("QWidget#widget_Bypass", [
        "border-top:3px solid rgb(23, 24, 29)",
        "border-bottom:3px solid rgb(23, 24, 29)",
        "border-right:2px solid rgb(23, 24, 29)",
        "background-color: rgb(41, 44, 51)",
    ]),
    TOOL_BUTTON_GROUP,
)

SHEET_CROSSOVER = sheet(
    ("QWidget#widget_LCut", [
        "background-color: rgb(41, 44, 51)",
        "color: rgb(242, 242, 242)",
        "border-top:3px solid rgb(23, 24, 29)",
        "border-bottom:3px solid rgb(23, 24, 29)",
        "border-right:3px solid rgb(23, 24, 29)",
    ]),
    ("QLabel", ["color: rgb(163, 163, 163)"]),
    ("QLineEdit", [
        "border:1px solid rgb(128, 128,128)",
        "background-color: rgba(0, 0, 0, 0)",
        "color: rgb(220, 220, 220)",
    ]),
    ("QSlider::groove:horizontal", [
        "height: 3px",
        "background: rgb(0,0,0)",
        "border-radius:2px",
        "margin: 2 0px",
    ]),
    ("QSlider::handle:horizontal", [
        "width:24px",
        "margin: -6 -2px",
        "border-image: url(" + IMAGE + "Fader_H.png)",
    ]),
    ("QSlider::handle:horizontal:focus", ["border-image: url(" + IMAGE + "Fader_hover_H.png)"]),
    ("QSlider::handle:horizontal:hover", ["border-image: url(" + IMAGE + "Fader_hover_H.png)"]),
    COMBO_BOX_GROUP,
)

SHEET_MASTER = sheet(
    ("QWidget#widget_M_Vol", [
        "background-color: rgb(41, 44, 51)",
        "color: rgb(200, 200, 200)",
        "border-bottom:3px solid rgb(23, 24, 29)",
        "border-left:3px solid rgb(23, 24, 29)",
        "border-right:4px solid rgb(23, 24, 29)",
    ]),
    TOOL_BUTTON_GROUP,
    ("QLabel", ["color: rgb(163, 163, 163)"]),
    ("QLineEdit", [
        "border: 0px",
        "background-color: rgba(0, 0, 0, 0)",
        "color: rgb(220, 220, 220)",
    ]),
    COMBO_BOX_GROUP,
    VERTICAL_SLIDER_GROUP,
)

SHEET_STRIPS = sheet(
    ("QScrollArea#scrollArea_CH", [
        "border: none",
        "background-color: rgb(41, 44, 51)",
    ]),
    ("QWidget#scrollAreaWidgetContents_2", ["background-color: rgb(41, 44, 51)"]),
    horizontal_scroll_bar(10, 5, True),
)

# ---------------------------------------------------------------- property values


class Prop:
    def __init__(self, name, kind, value, stdset=True):
        self.name, self.kind, self.value, self.stdset = name, kind, value, stdset


def p_bool(name, v):
    return Prop(name, "bool", v)


def p_num(name, v):
    return Prop(name, "number", v)


def p_enum(name, v):
    return Prop(name, "enum", v)


def p_set(name, v):
    return Prop(name, "set", v)


def p_size(name, w, h):
    return Prop(name, "size", (w, h))


def p_rect(name, x, y, w, h):
    return Prop(name, "rect", (x, y, w, h))


def p_text(name, text):
    return Prop(name, "string", text)


def p_style(text):
    return Prop("styleSheet", "notr", text)


def p_policy(h, v):
    return Prop("sizePolicy", "sizepolicy", (h, v))


def p_icon(image):
    return Prop("icon", "iconset", IMAGE + image)


FONT = Prop("font", "font", "family")
CURVE_FONT = Prop("font", "font", "curve")
ALIGN_RIGHT = p_set("alignment", "Qt::AlignRight|Qt::AlignTrailing|Qt::AlignVCenter")
ALIGN_LEFT = p_set("alignment", "Qt::AlignLeading|Qt::AlignLeft|Qt::AlignVCenter")
ALIGN_CENTER = p_set("alignment", "Qt::AlignCenter")
LTR = p_enum("layoutDirection", "Qt::LeftToRight")
EMPTY_STYLE = p_style("")


def policy(text):
    h, v = text.split("/")
    return p_policy(h, v)


# ---------------------------------------------------------------- tree nodes


class Widget:
    def __init__(self, cls, name, props=(), layout=None, items=(), child=None):
        self.cls, self.name, self.props = cls, name, list(props)
        self.layout, self.items, self.child = layout, list(items), child


class Layout:
    def __init__(self, cls, name, items, spacing=None, margins=None, stretch=None,
                 constraint=None):
        self.cls, self.name, self.items = cls, name, items
        self.spacing, self.margins, self.stretch = spacing, margins, stretch
        self.constraint = constraint


class Spacer:
    def __init__(self, orientation, w, h, size_type=None):
        self.orientation, self.w, self.h, self.size_type = orientation, w, h, size_type


def h_spacer(w=40, h=20):
    return Spacer("Qt::Horizontal", w, h)


def v_spacer(w, h, size_type=None):
    return Spacer("Qt::Vertical", w, h, size_type)


def hbox(name, items, **kw):
    return Layout("QHBoxLayout", name, items, **kw)


def vbox(name, items, **kw):
    return Layout("QVBoxLayout", name, items, **kw)


def stretched(pairs):
    """[(item, stretch)] -> (items, stretch list)."""
    return [p[0] for p in pairs], [p[1] for p in pairs]


# ---------------------------------------------------------------- the form


def label(name, text, *props):
    # Designer's order: QWidget properties, the text, then the alignment.
    before = [prop for prop in props if prop.name != "alignment"]
    after = [prop for prop in props if prop.name == "alignment"]
    return Widget("QLabel", name, before + [p_text("text", text)] + after)


def tool_button(name, text, *props):
    return Widget("QToolButton", name, list(props) + [p_text("text", text)])


def combo(cls, name, texts, *props):
    return Widget(cls, name, props, items=texts)


def title_bar():
    def icon_button(name, image):
        return Widget("QPushButton", name, [
            policy("Expanding/Expanding"),
            p_text("text", ""),
            p_icon(image),
            p_size("iconSize", 18, 18),
        ])

    items, stretch = stretched([
        (Widget("QLabel", "label_Logo", [
            p_size("minimumSize", 37, 25),
            p_size("maximumSize", 37, 25),
            p_text("text", ""),
        ]), 1),
        (Widget("QPushButton", "pushButton_Mode", [
            policy("Preferred/Preferred"), FONT, p_text("text", "KEMR406T")]), 2),
        (Widget("QWidget", "menuBar", [
            policy("Preferred/Preferred"), p_size("minimumSize", 200, 0)]), 7),
        (h_spacer(), 5),
        (label("label_Sound_N", "当前音效:", policy("Fixed/Preferred"), FONT, ALIGN_RIGHT), 2),
        (Widget("QLabel", "label_Sound_V", [FONT, p_text("text", "自定义"), ALIGN_LEFT]), 2),
        (h_spacer(), 14),
        (icon_button("pushButton_Min", "Min.png"), 1),
        (icon_button("pushButton_Max", "Max.png"), 1),
        (icon_button("pushButton_Close", "Close.png"), 1),
    ])
    return Widget("QWidget", "TitleWidget", [
        policy("Preferred/Preferred"),
        p_size("minimumSize", 0, 25),
        p_style(SHEET_TITLE),
    ], layout=hbox("horizontalLayout_9", items, spacing=3, margins=(10, 0, 5, 0),
                   stretch=stretch))


MAIN_SOURCES = ["高电平", "低电平", "播放器", "蓝牙", "光纤", "同轴", "USB Audio", "外置音源"]
MIX_SOURCES = ["高电平", "低电平", "蓝牙", "光纤", "同轴", "USB Audio", "外置音源", "关闭"]
FILTER_TYPES = ["宁克-锐", "巴特沃斯", "贝塞尔"]
SLOPES = ["OFF", "6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct",
          "48dB/Oct"]
BAND_TYPES = ["PEAK", "AP1", "AP2", "LS1", "HS1", "LS2", "HS2"]


def tool_row():
    pp = policy("Preferred/Preferred")
    items, stretch = stretched([
        (label("label_scene", "预置", FONT, ALIGN_RIGHT), 2),
        (tool_button("toolButton_Load", "调用", pp, FONT), 3),
        (tool_button("toolButton_Save", "存储", pp, FONT), 3),
        (label("label_Mian_Sound", "主音源", FONT, ALIGN_RIGHT), 4),
        (combo("DComboBox", "comboBox_Main_Sound", MAIN_SOURCES, pp, FONT, LTR), 4),
        (label("label_Mix_Sound", "混响音源", FONT, ALIGN_RIGHT), 4),
        (combo("DComboBox", "comboBox_Mix_Sound", MIX_SOURCES, pp, FONT, LTR), 4),
        (label("label_Mode", "模式选择", ALIGN_RIGHT), 6),
        (tool_button("toolButton_Mode", "功放+处理器模式", pp, FONT), 6),
        (h_spacer(34, 20), 7),
        (tool_button("toolButton_Bridge", "立体声", pp, FONT), 4),
        (tool_button("toolButton_ReOutPut", "重置输出", pp, FONT), 4),
        (tool_button("toolButton_Link", "输出联调", pp, FONT), 4),
        (h_spacer(34, 20), 2),
        (Widget("QToolButton", "toolButton_Connect", [
            pp, FONT, p_text("text", "未连接"),
            p_bool("checkable", False), p_bool("checked", False)]), 4),
    ])
    return Widget("QWidget", "widget_T", [
        policy("Preferred/Preferred"),
        p_size("minimumSize", 0, 35),
        p_style(SHEET_TOOL_ROW),
    ], layout=hbox("horizontalLayout_58", items, spacing=8, margins=(6, 8, 6, 7),
                   stretch=stretch))


def curve_label(n):
    return " Out%d" % n if n <= 16 else " Out " + "ABCD"[n - 17]


def curve_row():
    buttons = [Widget("QToolButton", "TB_Curve_%d" % n, [
        policy("Preferred/Ignored"),
        CURVE_FONT,
        p_enum("focusPolicy", "Qt::TabFocus"),
        p_text("text", curve_label(n)),
        p_icon("Switch_Hide.png"),
        p_size("iconSize", 16, 16),
        p_enum("toolButtonStyle", "Qt::ToolButtonTextBesideIcon"),
        p_bool("autoRaise", False),
        p_enum("arrowType", "Qt::NoArrow"),
    ]) for n in range(1, OUTPUT_COUNT + 1)]
    contents = Widget("QWidget", "scrollAreaWidgetContents_4", [
        p_rect("geometry", 0, 0, 1341, 19),
    ], layout=hbox("horizontalLayout_10", buttons + [h_spacer()], spacing=0,
                   margins=(6, 0, 6, 0)))
    return Widget("QScrollArea", "scrollArea_EQ_Curve", [
        policy("Ignored/Ignored"),
        p_style(SHEET_CURVE_ROW),
        p_enum("verticalScrollBarPolicy", "Qt::ScrollBarAlwaysOff"),
        p_enum("horizontalScrollBarPolicy", "Qt::ScrollBarAsNeeded"),
        p_bool("widgetResizable", True),
    ], child=contents)


def eq_view():
    return Widget("CTouchViewPEQ", "widget_EQ_View", [
        p_bool("enabled", True),
        policy("Preferred/Preferred"),
        p_style(SHEET_EQ_VIEW),
    ])


def band_column(n):
    column_layout, row_layout = BAND_LAYOUTS[n - 1]
    ii = policy("Ignored/Ignored")

    # The edits and the type box have child widgets of their own when the form sets their
    # properties, so they get no empty style sheet: it would only restyle those children.
    def edit(name, text):
        return Widget("DLineEdit", name, [ii, p_text("text", text), ALIGN_CENTER])

    bypass_row = hbox(row_layout, [
        h_spacer(),
        Widget("QCheckBox", "checkBox_num_%d" % n, [
            policy("Fixed/Ignored"), p_text("text", ""), p_bool("checked", False)]),
        h_spacer(),
    ], spacing=0, margins=(0, -1, 0, 0), stretch=[0, 1, 0])

    type_props = [policy("Preferred/Ignored"), FONT, LTR]
    if n != 1:
        type_props.append(p_bool("frame", False))

    slider_policy = "Ignored/Ignored" if n in (1, 3) else "Preferred/Expanding"

    items, stretch = stretched([
        (bypass_row, 1),
        (edit("lineEdit_Freq%d" % n, "20000"), 1),
        (edit("lineEdit_Q%d" % n, "2.201"), 1),
        (edit("lineEdit_Gain%d" % n, "0.0"), 1),
        (combo("DComboBox", "comboBox_Type_%d" % n, BAND_TYPES, *type_props), 1),
        (Widget("CS_Slider", "verticalSlider_DB%d" % n, [
            policy(slider_policy),
            EMPTY_STYLE,
            p_num("maximum", 240),
            p_num("pageStep", 1),
            p_num("value", 0),
            p_enum("orientation", "Qt::Vertical"),
            p_enum("tickPosition", "QSlider::TicksBothSides"),
        ]), 5),
        (Widget("QLabel", "label_num_%d" % n, [
            EMPTY_STYLE, p_text("text", str(n)), ALIGN_CENTER]), 1),
    ])
    return Widget("QWidget", "widget_num_%d" % n, [ii, EMPTY_STYLE],
                  layout=vbox(column_layout, items, spacing=6, margins=(0, 6, 0, 6),
                              stretch=stretch))


def eq_editor():
    ii = policy("Ignored/Ignored")

    def heading(name, text):
        return label(name, text, ii, FONT, ALIGN_CENTER)

    names_items, names_stretch = stretched([
        (heading("label_Bypass", "编号"), 1),
        (heading("label_F", "频率"), 1),
        (heading("label_Q", "Q值"), 1),
        (heading("label_G", "增益"), 1),
        (heading("label_T", "类型"), 1),
        (v_spacer(20, 106), 5),
        (heading("label_EQ_num", "序号"), 1),
    ])
    names = Widget("QWidget", "widget_eqName", [ii, p_style(SHEET_EQ_NAME)],
                   layout=vbox("verticalLayout_2", names_items, spacing=5,
                               margins=(5, 9, 5, 6), stretch=names_stretch))

    columns = [band_column(n) for n in range(1, BAND_COUNT + 1)]
    params = Widget("QWidget", "widget_eqParam", [ii, p_style(SHEET_EQ_PARAM)],
                    layout=hbox("horizontalLayout_2", columns, spacing=2,
                                margins=(0, 0, 0, 0), stretch=[1] * BAND_COUNT))

    bypass_items, bypass_stretch = stretched([
        (v_spacer(20, 32), 2),
        (tool_button("toolButton_PEQ_Reset", "重置", ii, FONT), 1),
        (v_spacer(20, 40), 2),
        (tool_button("toolButton_PEQ_Recover", "直通", ii, FONT, LTR), 1),
        (v_spacer(20, 40), 2),
        (tool_button("toolButton_PEQ_GEQ", "参量", ii, FONT), 1),
        (v_spacer(20, 32), 2),
    ])
    bypass = Widget("QWidget", "widget_Bypass", [ii, p_style(SHEET_BYPASS)],
                    layout=vbox("verticalLayout_17", bypass_items, spacing=0,
                                margins=(4, 0, 4, 0), stretch=bypass_stretch))

    def xlabel(name, text):
        return label(name, text, ii, FONT, ALIGN_CENTER)

    def row(layout_name, first, second):
        return hbox(layout_name, [first, second], spacing=0, stretch=[1, 2])

    def freq_edit(name):
        return Widget("DLineEdit", name, [ii, FONT, p_text("text", "20Hz"), ALIGN_CENTER])

    high = vbox("verticalLayout_33", [
        xlabel("label_Hcut", "高通滤波器"),
        row("horizontalLayout_8", xlabel("label_HT", "类型"),
            combo("DComboBox", "comboBox_HT", FILTER_TYPES, ii, FONT, LTR)),
        row("horizontalLayout_42", xlabel("label_HF", "频率"), freq_edit("lineEdit_H_Vol")),
        row("horizontalLayout_11", xlabel("label_HS", "斜率"),
            combo("DComboBox", "comboBox_HS", SLOPES, ii, FONT, LTR)),
    ], spacing=5)
    low = vbox("verticalLayout_35", [
        xlabel("label_Lcut", "低通滤波器"),
        row("horizontalLayout_43", xlabel("label_LT", "类型"),
            combo("DComboBox", "comboBox_LT", FILTER_TYPES, ii, LTR)),
        row("horizontalLayout_45", xlabel("label_LF", "频率"), freq_edit("lineEdit_L_Vol")),
        row("horizontalLayout_44", xlabel("label_LS", "斜率"),
            combo("DComboBox", "comboBox_LS", SLOPES, ii, FONT, LTR)),
    ], spacing=5)
    crossover = Widget("QWidget", "widget_LCut", [
        policy("Preferred/Preferred"), p_style(SHEET_CROSSOVER)],
        layout=vbox("verticalLayout_34", [high, low], spacing=9, margins=(2, 9, 6, 9)))

    return hbox("horizontalLayout_7", [names, params, bypass, crossover], spacing=0,
                margins=(-1, -1, 0, -1), stretch=[3, 62, 3, 7])


def master_and_strips():
    level_column = vbox("verticalLayout_36", [
        v_spacer(17, 13, "QSizePolicy::Ignored"),
        Widget("DLineEdit", "lineEdit_Main_Vol", [
            policy("Preferred/Preferred"), FONT, p_text("text", "关闭"), ALIGN_CENTER]),
        v_spacer(17, 13, "QSizePolicy::Ignored"),
        Widget("QToolButton", "toolButton_Mute", [
            policy("Ignored/Ignored"), p_text("text", ""), p_text("shortcut", "")]),
    ], spacing=0, margins=(0, 0, 0, 0), stretch=[1, 1, 5, 1])
    slider = Widget("CS_Slider", "verticalSlider_Vol", [
        policy("Ignored/Preferred"),
        p_bool("mouseTracking", False),
        p_bool("tabletTracking", False),
        LTR,
        p_num("maximum", 66),
        p_num("singleStep", 1),
        p_num("pageStep", 1),
        p_num("value", 0),
        p_enum("orientation", "Qt::Vertical"),
        p_enum("tickPosition", "QSlider::TicksBothSides"),
    ])
    master = Widget("QWidget", "widget_M_Vol", [
        policy("Preferred/Preferred"), p_style(SHEET_MASTER)],
        layout=vbox("verticalLayout_37", [
            label("label_MainV", "主音量", policy("Preferred/Preferred"), FONT, ALIGN_CENTER),
            hbox("horizontalLayout_4", [level_column, slider], spacing=0,
                 margins=(-1, -1, -1, 0), stretch=[3, 2],
                 constraint="QLayout::SetNoConstraint"),
        ], spacing=9, margins=(-1, -1, 9, 9), stretch=[1, 6]))

    # No empty style sheet on the strips either: their controls exist by then.
    strips = [Widget("ChannelWindows", "widget_CH%d" % n, [
        p_size("minimumSize", 90, 0)]) for n in range(1, OUTPUT_COUNT + 1)]
    contents = Widget("QWidget", "scrollAreaWidgetContents_2", [
        p_rect("geometry", 0, 0, 1799, 173)],
        layout=hbox("horizontalLayout_29", strips + [h_spacer()], spacing=0,
                    margins=(0, 0, 0, 0)))
    area = Widget("DScrollArea", "scrollArea_CH", [
        policy("Ignored/Ignored"),
        p_style(SHEET_STRIPS),
        p_enum("verticalScrollBarPolicy", "Qt::ScrollBarAlwaysOff"),
        p_enum("horizontalScrollBarPolicy", "Qt::ScrollBarAlwaysOn"),
        p_bool("widgetResizable", True),
    ], child=contents)
    return hbox("horizontalLayout_5", [master, area], spacing=0, stretch=[1, 14])


def central_widget():
    return Widget("QWidget", "centralWidget", [
        policy("Preferred/Preferred"), EMPTY_STYLE],
        layout=vbox("verticalLayout_38", [
            title_bar(), tool_row(), curve_row(), eq_view(), eq_editor(), master_and_strips(),
        ], spacing=0, margins=(0, 0, 0, 0), stretch=[5, 6, 6, 48, 44, 40]))


# ---------------------------------------------------------------- XML writing


class Writer:
    def __init__(self):
        self.spacer_counts = {}

    def spacer_name(self, orientation):
        base = "horizontalSpacer" if orientation == "Qt::Horizontal" else "verticalSpacer"
        count = self.spacer_counts.get(base, 0) + 1
        self.spacer_counts[base] = count
        return base if count == 1 else "%s_%d" % (base, count)

    @staticmethod
    def prop(parent, prop):
        el = ET.SubElement(parent, "property", name=prop.name)
        if not prop.stdset:
            el.set("stdset", "0")
        kind, value = prop.kind, prop.value
        if kind == "bool":
            ET.SubElement(el, "bool").text = "true" if value else "false"
        elif kind == "number":
            ET.SubElement(el, "number").text = str(value)
        elif kind in ("enum", "set"):
            ET.SubElement(el, kind).text = value
        elif kind == "size":
            size = ET.SubElement(el, "size")
            ET.SubElement(size, "width").text = str(value[0])
            ET.SubElement(size, "height").text = str(value[1])
        elif kind == "rect":
            rect = ET.SubElement(el, "rect")
            for tag, v in zip(("x", "y", "width", "height"), value):
                ET.SubElement(rect, tag).text = str(v)
        elif kind == "string":
            s = ET.SubElement(el, "string")
            if value:
                s.text = value
        elif kind == "notr":
            s = ET.SubElement(el, "string", notr="true")
            if value:
                s.text = value
        elif kind == "sizepolicy":
            sp = ET.SubElement(el, "sizepolicy", hsizetype=value[0], vsizetype=value[1])
            ET.SubElement(sp, "horstretch").text = "0"
            ET.SubElement(sp, "verstretch").text = "0"
        elif kind == "font":
            font = ET.SubElement(el, "font")
            ET.SubElement(font, "family").text = FORM_FAMILY
            if value == "curve":
                for tag, v in (("weight", "50"), ("italic", "false"), ("bold", "false"),
                               ("underline", "false"), ("strikeout", "false"),
                               ("kerning", "true")):
                    ET.SubElement(font, tag).text = v
        elif kind == "iconset":
            # Designer's layout: <iconset><normaloff>path</normaloff>path</iconset>
            icon = ET.SubElement(el, "iconset", resource="../resources/resources.qrc")
            normal = ET.SubElement(icon, "normaloff")
            normal.text = value
            normal.tail = value
        else:
            raise ValueError(kind)

    def widget(self, parent, w):
        el = ET.SubElement(parent, "widget", {"class": w.cls, "name": w.name})
        for prop in w.props:
            self.prop(el, prop)
        for text in w.items:
            item = ET.SubElement(el, "item")
            self.prop(item, p_text("text", text))
        if w.layout is not None:
            self.layout(el, w.layout)
        if w.child is not None:
            self.widget(el, w.child)
        return el

    def layout(self, parent, lay):
        el = ET.SubElement(parent, "layout", {"class": lay.cls, "name": lay.name})
        if lay.stretch is not None:
            el.set("stretch", ",".join(str(s) for s in lay.stretch))
        if lay.spacing is not None:
            self.prop(el, p_num("spacing", lay.spacing))
        if lay.constraint is not None:
            self.prop(el, p_enum("sizeConstraint", lay.constraint))
        if lay.margins is not None:
            for side, value in zip(("leftMargin", "topMargin", "rightMargin", "bottomMargin"),
                                   lay.margins):
                # -1 (the style's default) is written out: uic would turn an
                # omitted side of a widget's own layout into 0.
                self.prop(el, p_num(side, value))
        for item in lay.items:
            item_el = ET.SubElement(el, "item")
            if isinstance(item, Widget):
                self.widget(item_el, item)
            elif isinstance(item, Layout):
                self.layout(item_el, item)
            else:
                self.spacer(item_el, item)
        return el

    def spacer(self, parent, s):
        el = ET.SubElement(parent, "spacer", name=self.spacer_name(s.orientation))
        self.prop(el, p_enum("orientation", s.orientation))
        if s.size_type is not None:
            self.prop(el, p_enum("sizeType", s.size_type))
        self.prop(el, Prop("sizeHint", "size", (s.w, s.h), stdset=False))

    def document(self):
        ui = ET.Element("ui", version="4.0")
        ET.SubElement(ui, "class").text = "MainWindow"
        window = ET.SubElement(ui, "widget", {"class": "QMainWindow", "name": "MainWindow"})
        self.prop(window, p_rect("geometry", 0, 0, 1200, 700))
        self.prop(window, p_size("minimumSize", 0, 0))
        self.prop(window, p_text("windowTitle", "MainWindow"))
        self.widget(window, central_widget())
        custom = ET.SubElement(ui, "customwidgets")
        for cls, base, header, add_method in CUSTOM_WIDGETS:
            cw = ET.SubElement(custom, "customwidget")
            ET.SubElement(cw, "class").text = cls
            ET.SubElement(cw, "extends").text = base
            ET.SubElement(cw, "header").text = header
            if add_method:
                ET.SubElement(cw, "container").text = "1"
                ET.SubElement(cw, "addpagemethod").text = add_method
        resources = ET.SubElement(ui, "resources")
        ET.SubElement(resources, "include", location="../resources/resources.qrc")
        ET.SubElement(ui, "connections")
        ET.indent(ui, space=" ")
        for icon in ui.iter("iconset"):
            icon.text = None
        return '<?xml version="1.0" encoding="UTF-8"?>\n' + \
            ET.tostring(ui, encoding="unicode") + "\n"


def walk(node, out, depth=0):
    """Collects (kind, object name, class) in form order."""
    if isinstance(node, Widget):
        out.append(("widget", node.name, node.cls))
        if node.layout is not None:
            walk(node.layout, out)
        if node.child is not None:
            walk(node.child, out)
    elif isinstance(node, Layout):
        out.append(("layout", node.name, node.cls))
        for item in node.items:
            walk(item, out)
    return out


def print_objects():
    objects = [("widget", "MainWindow", "QMainWindow")] + walk(central_widget(), [])
    for kind, name, cls in objects:
        print("%s\t%s\t%s" % (kind, name, cls))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail when the form is stale")
    parser.add_argument("--objects", action="store_true", help="print the object names")
    args = parser.parse_args()
    if args.objects:
        print_objects()
        return 0
    text = Writer().document()
    if args.check:
        if UI_PATH.read_text(encoding="utf-8") != text:
            print("%s is stale: run %s" % (UI_PATH, Path(__file__).name), file=sys.stderr)
            return 1
        return 0
    UI_PATH.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
