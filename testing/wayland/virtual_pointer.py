"""A pointer for tests on a wlroots compositor: a small Wayland client that speaks the wire
format itself over the compositor's socket and makes a virtual pointer
(zwlr_virtual_pointer_manager_v1), since Debian packages no client for it.

Each message is the object's id, then its size and opcode in one word, then the arguments, all
in the machine's byte order; a string is its length with the terminating NUL, then its bytes
padded to whole words. Every action ends with wl_display.sync: once the compositor answers, it
has handled the action and sent what it caused to the window.
"""
import socket
import struct
import time

BTN_LEFT, BTN_RIGHT = 0x110, 0x111  # linux/input-event-codes.h
PRESSED, RELEASED = 1, 0
SEAT_POINTER = 1  # wl_seat.capability

DISPLAY = 1  # wl_display, object 1 on every connection
DISPLAY_SYNC, DISPLAY_GET_REGISTRY = 0, 1
DISPLAY_ERROR = 0
REGISTRY_BIND = 0
REGISTRY_GLOBAL = 0
CALLBACK_DONE = 0
SEAT_CAPABILITIES = 0
MANAGER_CREATE_VIRTUAL_POINTER = 0
POINTER_MOTION_ABSOLUTE, POINTER_BUTTON, POINTER_FRAME, POINTER_DESTROY = 1, 2, 4, 8


def uint(value):
    return struct.pack("=I", value)


def string(text):
    data = text.encode() + b"\0"
    return uint(len(data)) + data + b"\0" * (-len(data) % 4)


def read_string(payload, at):
    length, = struct.unpack_from("=I", payload, at)
    text = payload[at + 4:at + 4 + length - 1].decode()
    return text, at + 4 + length + (-length % 4)


def milliseconds():
    return int(time.monotonic() * 1000) & 0xFFFFFFFF


class Connection:
    """One client connection: the globals, the seat's capabilities, and round trips."""

    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.socket.settimeout(10)
        self.received = b""
        self.last_id = DISPLAY
        self.globals = {}  # interface: (name, version)
        self.seat = None
        self.seat_capabilities = 0
        self.registry = self.new_id()
        self.send(DISPLAY, DISPLAY_GET_REGISTRY, uint(self.registry))
        self.roundtrip()

    def new_id(self):
        self.last_id += 1
        return self.last_id

    def send(self, target, opcode, *arguments):
        body = b"".join(arguments)
        self.socket.sendall(uint(target) + uint((8 + len(body)) << 16 | opcode) + body)

    def bind(self, interface, version):
        name, offered = self.globals[interface]
        new = self.new_id()
        self.send(self.registry, REGISTRY_BIND, uint(name), string(interface),
                  uint(min(version, offered)), uint(new))
        return new

    def roundtrip(self):
        """Waits until the compositor has handled every request sent so far."""
        callback = self.new_id()
        self.send(DISPLAY, DISPLAY_SYNC, uint(callback))
        while self.next_event() != (callback, CALLBACK_DONE):
            pass

    def next_event(self):
        while len(self.received) < 8 or len(self.received) < self.size():
            chunk = self.socket.recv(4096)
            if not chunk:
                raise ConnectionError("the compositor closed the connection")
            self.received += chunk
        target, word = struct.unpack_from("=II", self.received)
        payload = self.received[8:word >> 16]
        self.received = self.received[word >> 16:]
        self.handle(target, word & 0xFFFF, payload)
        return target, word & 0xFFFF

    def size(self):
        return struct.unpack_from("=I", self.received, 4)[0] >> 16

    def handle(self, target, opcode, payload):
        if target == DISPLAY and opcode == DISPLAY_ERROR:
            _, code = struct.unpack_from("=II", payload)
            raise RuntimeError(f"protocol error {code}: {read_string(payload, 8)[0]}")
        if target == self.registry and opcode == REGISTRY_GLOBAL:
            name, = struct.unpack_from("=I", payload)
            interface, at = read_string(payload, 4)
            self.globals[interface] = (name, struct.unpack_from("=I", payload, at)[0])
        if target == self.seat and opcode == SEAT_CAPABILITIES:
            self.seat_capabilities, = struct.unpack_from("=I", payload)

    def close(self):
        self.socket.close()


def seat_has_pointer(socket_path):
    """Whether the compositor's seat offers a pointer, as a new client sees it."""
    connection = Connection(socket_path)
    connection.seat = connection.bind("wl_seat", 1)
    connection.roundtrip()
    connection.close()
    return bool(connection.seat_capabilities & SEAT_POINTER)


class VirtualPointer:
    """A pointer on the compositor's seat, moved to places of its output layout of the size
    given (absolute motion is given as a fraction of that extent)."""

    def __init__(self, socket_path, extent):
        self.connection = Connection(socket_path)
        self.extent = extent
        self.connection.seat = self.connection.bind("wl_seat", 1)
        manager = self.connection.bind("zwlr_virtual_pointer_manager_v1", 1)
        self.pointer = self.connection.new_id()
        self.connection.send(manager, MANAGER_CREATE_VIRTUAL_POINTER,
                             uint(self.connection.seat), uint(self.pointer))
        self.connection.roundtrip()

    def move_to(self, x, y):
        width, height = self.extent
        self.request(POINTER_MOTION_ABSOLUTE, uint(milliseconds()), uint(x), uint(y),
                     uint(width), uint(height))

    def press(self, button=BTN_LEFT):
        self.request(POINTER_BUTTON, uint(milliseconds()), uint(button), uint(PRESSED))

    def release(self, button=BTN_LEFT):
        self.request(POINTER_BUTTON, uint(milliseconds()), uint(button), uint(RELEASED))

    def click(self, x, y):
        self.move_to(x, y)
        self.press()
        self.release()

    def request(self, opcode, *arguments):
        self.connection.send(self.pointer, opcode, *arguments)
        self.connection.send(self.pointer, POINTER_FRAME)
        self.connection.roundtrip()

    def close(self):
        """Destroys the virtual pointer: the seat loses the pointer unless it has another."""
        self.connection.send(self.pointer, POINTER_DESTROY)
        self.connection.roundtrip()
        self.connection.close()
