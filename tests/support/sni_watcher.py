#!/usr/bin/python3
"""A minimal StatusNotifierWatcher with a registered host: the D-Bus side of a KDE or GNOME
(AppIndicator) tray, enough for Qt to show its tray icon over D-Bus instead of XEmbed.

    sni_watcher.py LOGFILE        (on the session bus in DBUS_SESSION_BUS_ADDRESS)

It writes READY when it owns its names, and one line "REGISTER <service> from <sender>" for
each item that registers. A test then talks to the item as a tray would, for example:
    gdbus call --session --dest <sender> --object-path /StatusNotifierItem \
        --method org.kde.StatusNotifierItem.Activate 10 10          (a click on the icon)
    gdbus call ... --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem ToolTip
Needs python3-dbus and python3-gi (Debian packages).
"""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

WATCHER = 'org.kde.StatusNotifierWatcher'
# Qt reads IsStatusNotifierHostRegistered through introspection, so the properties must be declared.
XML = '''<!DOCTYPE node PUBLIC "-//freedesktop//DTD D-BUS Object Introspection 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd">
<node>
 <interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
 </interface>
 <interface name="org.freedesktop.DBus.Properties">
  <method name="Get"><arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/></method>
  <method name="GetAll"><arg type="s" direction="in"/><arg type="a{sv}" direction="out"/></method>
 </interface>
 <interface name="org.freedesktop.DBus.Introspectable">
  <method name="Introspect"><arg type="s" direction="out"/></method>
 </interface>
</node>'''


class Watcher(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, '/StatusNotifierWatcher')
        self.items, self.log = [], log

    @dbus.service.method(WATCHER, in_signature='s', sender_keyword='sender')
    def RegisterStatusNotifierItem(self, service, sender=None):
        path = service if service.startswith('/') else '/StatusNotifierItem'
        self.items.append(sender + path)
        self.log.write(f'REGISTER {service} from {sender}\n')
        self.StatusNotifierItemRegistered(sender + path)

    @dbus.service.method(WATCHER, in_signature='s')
    def RegisterStatusNotifierHost(self, service):
        self.log.write(f'HOST {service}\n')

    @dbus.service.signal(WATCHER, signature='s')
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature='ss', out_signature='v')
    def Get(self, interface, prop):
        return self.GetAll(interface)[prop]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature='s', out_signature='a{sv}')
    def GetAll(self, interface):
        return {'IsStatusNotifierHostRegistered': dbus.Boolean(True), 'ProtocolVersion': dbus.Int32(0),
                'RegisteredStatusNotifierItems': dbus.Array(self.items, signature='s')}

    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, out_signature='s')
    def Introspect(self):
        return XML


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    log = open(sys.argv[1], 'a', buffering=1)
    names = [dbus.service.BusName(WATCHER, bus), dbus.service.BusName('org.kde.StatusNotifierHost-1', bus)]
    watcher = Watcher(bus, log)
    log.write('READY\n')
    GLib.MainLoop().run()
    del names, watcher


if __name__ == '__main__':
    main()
