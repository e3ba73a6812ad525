// Injected into every page of the application's web views before the page's own scripts: the
// page's way to the shell. `invoke` resolves with the command's answer or rejects with a plain
// string; callbacks receive the events the shell sends.
(() => {
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.shell;
  if (!channel || window.__SHELL_INTERNALS__) return;
  const callbacks = new Map();
  let nextCallback = 1;
  // Deeper data than any command takes; the limit keeps the answer the same in every engine.
  const MAX_DEPTH = 1000;

  // The arguments as JSON text, or a throw saying why they are not JSON data: the web view would
  // otherwise drop a message it cannot copy, and the call would never settle.
  const argumentsText = (args) => {
    const depths = new WeakMap();
    return JSON.stringify(args === undefined ? {} : args, function check(key, value) {
      if (typeof value === 'function' || typeof value === 'symbol') {
        throw new TypeError(`${key === '' ? 'the arguments are' : `"${key}" is`} a ${typeof value}`);
      }
      if (value !== null && typeof value === 'object') {
        const depth = (depths.get(this) || 0) + 1;
        if (depth > MAX_DEPTH) throw new RangeError(`they are nested deeper than ${MAX_DEPTH} levels`);
        depths.set(value, depth);
      }
      return value;
    });
  };

  const internals = {
    invoke(cmd, args) {
      let text;
      try {
        text = argumentsText(args);
      } catch (error) {
        return Promise.reject(`invalid arguments for ${String(cmd)}: ${error && error.message}`);
      }
      return channel.postMessage({ cmd: String(cmd), args: text }).then(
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
