// Injected into every page of the application's web views before the page's own scripts: the
// page's way to the shell. `invoke` resolves with the command's answer or rejects with a plain
// string; callbacks receive the events the shell sends. The shell calls this function with the
// limits it reads calls with ({maxName, maxText, maxDepth}).
(limits) => {
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.shell;
  if (!channel || window.__SHELL_INTERNALS__) return;
  const callbacks = new Map();
  // Callback ids are random safe integers, not counted from 1 in each page: an event the shell sent
  // to an earlier page, arriving after a reload, then finds no callback of the next page to call.
  const randomCallbackId = () => {
    const [high, low] = crypto.getRandomValues(new Uint32Array(2));
    return (high & 0x1fffff) * 0x100000000 + low;
  };
  // Longer names and deeper or larger data than any command takes; the limits keep the answer the
  // same in every engine and spare both processes a copy of the page's memory. Lengths count UTF-16
  // code units, as the page's strings do.
  const MAX_DEPTH = limits.maxDepth;
  const MAX_TEXT = limits.maxText;
  const MAX_NAME = limits.maxName;
  const TOO_LARGE = `their JSON text is longer than 16 MiB (${MAX_TEXT} characters)`;

  // A thrown value's message as a plain string, whatever was thrown.
  const reasonOf = (error) => {
    try {
      return String(error && error.message !== undefined ? error.message : error);
    } catch {
      return 'an error without a readable message';
    }
  };

  // The arguments as JSON text, or a throw saying why they are not JSON data of a bounded size: the
  // web view would otherwise drop a message it cannot copy, and the call would never settle. The
  // text's length is counted from below while it is made, so that data whose text would be huge
  // (an array of a hundred million holes, one long string used many times) is refused early.
  const argumentsText = (args) => {
    const depths = new WeakMap();
    let length = 0;
    let root = true;
    const text = JSON.stringify(args === undefined ? {} : args, function check(key, value) {
      if (typeof value === 'function' || typeof value === 'symbol') {
        throw new TypeError(`${key === '' ? 'the arguments are' : `"${key}" is`} a ${typeof value}`);
      }
      const inArray = Array.isArray(this);
      if (!root && !inArray && value !== undefined) length += key.length + 3;
      root = false;
      if (typeof value === 'string') length += value.length + 2;
      else if (typeof value === 'number') length += Number.isFinite(value) ? String(value).length : 4;
      else if (value === undefined) length += inArray ? 4 : 0;
      else if (value === null || typeof value === 'boolean') length += 4;
      else length += 1; // an object's brackets, or a boxed primitive's text
      if (length > MAX_TEXT) throw new RangeError(TOO_LARGE);
      if (value !== null && typeof value === 'object') {
        const depth = (depths.get(this) || 0) + 1;
        if (depth > MAX_DEPTH) throw new RangeError(`they are nested deeper than ${MAX_DEPTH} levels`);
        depths.set(value, depth);
      }
      return value;
    });
    if (text.length > MAX_TEXT) throw new RangeError(TOO_LARGE);
    return text;
  };

  const internals = {
    // Settles every call, and always with a plain string when it rejects.
    invoke(cmd, args) {
      let name;
      try {
        name = String(cmd);
      } catch (error) {
        return Promise.reject(`invalid command name: ${reasonOf(error)}`);
      }
      if (name.length > MAX_NAME) return Promise.reject(`invalid command name: it is longer than ${MAX_NAME} characters`);
      let text;
      try {
        text = argumentsText(args);
      } catch (error) {
        return Promise.reject(`invalid arguments for ${name}: ${reasonOf(error)}`);
      }
      return channel.postMessage({ cmd: name, args: text }).then(
        (answer) => {
          const reply = JSON.parse(answer);
          return reply.ok ? reply.value : Promise.reject(String(reply.error));
        },
        (error) => Promise.reject(reasonOf(error)),
      );
    },
    transformCallback(callback) {
      let id = randomCallbackId();
      while (id === 0 || callbacks.has(id)) id = randomCallbackId();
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
}
