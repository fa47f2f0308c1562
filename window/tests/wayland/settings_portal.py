"""A stand-in for the desktop's settings portal (org.freedesktop.portal.Settings) on the session
bus, served from the test's own process: Read and ReadAll answer from a table of
settings that the test changes, each change announced with SettingChanged as the portal does.
Its calls are served while the test waits (compositors.wait_for runs GLib's main loop)."""
import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"
APPEARANCE = "org.freedesktop.appearance"
GNOME = "org.gnome.desktop.interface"


def color_scheme(value):
    return dbus.UInt32(value, variant_level=1)


def cursor_size(value):
    return dbus.Int32(value, variant_level=1)


def cursor_theme(value):
    return dbus.String(value, variant_level=1)


class SettingsPortal(dbus.service.Object):
    """settings: {(namespace, key): a dbus value made by the functions above}."""

    def __init__(self, settings):
        DBusGMainLoop(set_as_default=True)
        self.bus = dbus.SessionBus()
        self.settings = dict(settings)
        self.name = dbus.service.BusName(NAME, self.bus, do_not_queue=True)
        super().__init__(self.bus, PATH)

    def close(self):
        self.remove_from_connection()
        self.bus.release_name(NAME)

    def change(self, namespace, key, value):
        self.settings[(namespace, key)] = value
        self.SettingChanged(namespace, key, value)

    @dbus.service.method(INTERFACE, in_signature="as", out_signature="a{sa{sv}}")
    def ReadAll(self, namespaces):
        answer = {}
        for (namespace, key), value in self.settings.items():
            if namespace in namespaces:
                answer.setdefault(namespace, dbus.Dictionary({}, signature="sv"))[key] = value
        return dbus.Dictionary(answer, signature="sa{sv}")

    @dbus.service.method(INTERFACE, in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        """The value in a variant of its own inside the reply's, as the portal sends it."""
        if (namespace, key) not in self.settings:
            raise dbus.DBusException("no such setting",
                                     name="org.freedesktop.portal.Error.NotFound")
        value = self.settings[(namespace, key)]
        return type(value)(value, variant_level=2)

    @dbus.service.signal(INTERFACE, signature="ssv")
    def SettingChanged(self, namespace, key, value):
        pass
