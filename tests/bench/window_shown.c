/* Starts a program and prints the seconds until a top-level window with the given name is
 * mapped on the X display, then ends the program. It listens for the display's own map events
 * instead of polling, so a start is measured to the event, not to the next look.
 *
 * Usage: bench_window_shown TITLE TIMEOUT_SECONDS PROGRAM [ARGUMENT...]
 * Exit status: 0 with the seconds on standard output; 1 when no such window came in time. */
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static int hasTitle(Display* display, Window window, const char* title) {
    char* name = NULL;
    int same = 0;
    if (XFetchName(display, window, &name) && name) {
        same = strcmp(name, title) == 0;
        XFree(name);
    }
    return same;
}

static int viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

static int ignoreErrors(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0; /* a window that went away between the event and the question */
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s TITLE TIMEOUT_SECONDS PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const char* title = argv[1];
    const double timeout = atof(argv[2]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    /* Map events of the root's children; the name may also come after the map. */
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now();
    const pid_t child = fork();
    if (child == 0) {
        /* Standard output carries the figure alone. */
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    if (child < 0) return 2;

    int found = 0;
    struct pollfd watch = {ConnectionNumber(display), POLLIN, 0};
    while (!found && now() - start < timeout) {
        while (!found && XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
            } else if (event.type == MapNotify) {
                found = hasTitle(display, event.xmap.window, title);
            } else if (event.type == PropertyNotify && event.xproperty.atom == XA_WM_NAME) {
                found = hasTitle(display, event.xproperty.window, title) &&
                        viewable(display, event.xproperty.window);
            }
        }
        if (!found) poll(&watch, 1, 10);
    }
    const double seconds = now() - start;
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    if (!found) return 1;
    printf("%.3f\n", seconds);
    return 0;
}
