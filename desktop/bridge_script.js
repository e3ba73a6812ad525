// Injected into every page of the application's web views before the page's own scripts: the
// page's way to the shell. `invoke` resolves with the command's answer or rejects with a plain
// string; callbacks receive the events the shell sends.
(() => {
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.shell;
  if (!channel || window.__SHELL_INTERNALS__) return;
  const callbacks = new Map();
  let nextCallback = 1;
  const internals = {
    invoke(cmd, args) {
      return channel.postMessage({ cmd: String(cmd), args: args === undefined ? {} : args }).then(
        (answer) => {
          const reply = JSON.parse(answer);
          return reply.ok ? reply.value : Promise.reject(String(reply.error));
        },
        (error) => Promise.reject(String(error && error.message !== undefined ? error.message : error)),
      );
    },
    transformCallback(callback) {
      const id = nextCallback++;
      callbacks.set(id, callback);
      return id;
    },
    unregisterCallback(id) {
      callbacks.delete(id);
    },
    runCallback(id, data) {
      const callback = callbacks.get(id);
      if (callback) callback(data);
    },
  };
  Object.defineProperty(window, '__SHELL_INTERNALS__', { value: Object.freeze(internals) });
})();
