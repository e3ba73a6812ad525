// A long test's own time limit, which says where the test stood when it ran out: the runner's timeout
// names neither the step nor how long it had been there.

/** Tells the limit where the work stands now. */
export type At = (where: string) => void;

/**
 * Runs `work` within `ms`; when it has not ended by then, fails naming where it stood, as it last
 * said through `at`, and for how long. The test's own timeout must leave it time to fail so.
 */
export async function inTime<T>(ms: number, work: (at: At) => Promise<T>): Promise<T> {
  let where = 'its start';
  let since = Date.now();
  const at: At = (now) => {
    where = now;
    since = Date.now();
  };
  let timer: ReturnType<typeof setTimeout> | undefined;
  const late = new Promise<never>((_, reject) => {
    timer = setTimeout(() => {
      const stood = Math.round((Date.now() - since) / 1000);
      reject(new Error(`not done in ${ms / 1000} s: stood at ${where} for the last ${stood} s`));
    }, ms);
  });
  try {
    return await Promise.race([work(at), late]);
  } finally {
    clearTimeout(timer);
  }
}
