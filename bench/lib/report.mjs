// Figures of the browser benchmarks: each measured at large data and at its small-data twin in the
// same run, repeated, and printed as medians with the ratio large / small.

export const REPEATS = Number(process.env.BENCH_REPEATS ?? 3);

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

const cell = (value, width) =>
  (Number.isFinite(value) ? value.toFixed(value >= 100 ? 0 : value >= 10 ? 1 : 2) : '—').padStart(width);

/** Prints the table head of one benchmark. */
export function printHead(title, large, small) {
  console.log(title);
  console.log(`${'what'.padEnd(44)}${large.padStart(12)}${small.padStart(12)}${'ratio'.padStart(8)}   goal`);
}

/** One row: the medians of the large and small runs, their ratio, and the goal as text. */
export function printRow(what, largeRuns, smallRuns, goal) {
  const large = median(largeRuns);
  const small = median(smallRuns);
  console.log(`${what.padEnd(44)}${cell(large, 12)}${cell(small, 12)}${cell(large / small, 8)}   ${goal}`);
}

/** Runs `measure` for both data sizes `REPEATS` times, alternating; answers {large, small} of figure lists. */
export async function repeatTwins(measure) {
  const runs = { large: [], small: [] };
  for (let i = 0; i < REPEATS; i += 1) {
    for (const size of ['small', 'large']) runs[size].push(await measure(size));
  }
  const figures = (size, key) => runs[size].map((run) => run[key]);
  return { figures, runs };
}
