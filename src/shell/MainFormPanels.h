#pragma once

class QObject;
class QWidget;

// The legend of the state pictures below the lists ("pnlLegend").
QWidget* CreateStateLegend();

// The logo with the maker's link beside the lists ("pnlLogo"). The logo ("imgLogo") sends its
// events through `logoFilter`, which opens the about window on a double-click.
QWidget* CreateLogoPanel(QObject* logoFilter);
