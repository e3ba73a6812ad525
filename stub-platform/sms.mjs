// SMS codes are not sent anywhere: the stub prints them on its console for the person signing in.

// A printed code's line, ending with the lane mark of a lane's line (server.mjs `laneMark`).
const CODE_LINE = /SMS code for (\d+): (\d{6})(?: (\[lane [^\]]+\]))?$/gm;

/** The codes printed in `text`, oldest first: the phone, the code and the lane mark, if any. */
export const printedSmsCodes = (text) =>
  [...text.matchAll(CODE_LINE)].map(([, phone, code, lane]) => ({ phone, code, lane }));

export function createSmsOutbox(print = console.log) {
  const latest = new Map();
  return {
    send(phone) {
      const code = String(Math.floor(100000 + Math.random() * 900000));
      latest.set(phone, code);
      print(`[stub-platform] SMS code for ${phone}: ${code}`);
      return code;
    },
    /** Consumes the code when it matches, so that it signs in once. */
    verify(phone, code) {
      if (!code || latest.get(phone) !== code) return false;
      latest.delete(phone);
      return true;
    },
  };
}
