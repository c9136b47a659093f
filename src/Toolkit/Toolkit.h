#pragma once

// What a view needs to build and drive a tree. Hosting one takes "Toolkit/Panels/Document.h".

#include "Toolkit/Controls/Button.h"
#include "Toolkit/Controls/Label.h"
#include "Toolkit/Controls/ScrollView.h"
#include "Toolkit/Controls/TextField.h"
#include "Toolkit/Elements/Element.h"
#include "Toolkit/Events/Clickable.h"
#include "Toolkit/Markup/Template.h"
#include "Toolkit/Paint/Painter.h"
#include "Toolkit/Style/StyleSheet.h"
