// When the live board draws a new answer, as the user sees it: the page notes the moments at which
// the newest row of the activity trail (the board's lists) and the cards of the task board change.

/** Run in the page: starts noting the moments; `window.__drawnAnswers` holds them. */
function noteDrawnAnswers() {
  const drawn = { trail: [], tasks: [] };
  window.__drawnAnswers = drawn;
  const newestEvidence = () => {
    const buttons = document.querySelectorAll('.bd-timeline .bd-evidence');
    return buttons[buttons.length - 1]?.dataset.evidence;
  };
  let newest = newestEvidence();
  const trail = new MutationObserver(() => {
    const now = newestEvidence();
    if (now === newest) return;
    newest = now;
    drawn.trail.push({ at: performance.now(), evidence: now });
  });
  trail.observe(document.querySelector('.bd-timeline'), { childList: true, subtree: true });
  const tasks = new MutationObserver(() => drawn.tasks.push({ at: performance.now() }));
  tasks.observe(document.querySelector('.task-columns'), {
    childList: true,
    subtree: true,
    characterData: true,
    attributes: true,
  });
  window.__stopDrawnAnswers = () => {
    trail.disconnect();
    tasks.disconnect();
  };
}

/** The page's clock now, to mark the start and end of a burst. */
export const pageNow = (page) => page.evaluate(() => performance.now());

/** Starts noting when the page draws new answers. */
export const watchDrawnAnswers = (page) => page.evaluate(noteDrawnAnswers);

/** Stops noting; answers the moments noted: {trail: [{at, evidence}], tasks: [{at}]}. */
export const drawnAnswers = (page) =>
  page.evaluate(() => {
    window.__stopDrawnAnswers();
    return window.__drawnAnswers;
  });

/** The longest time (ms) within [from, to] without one of the moments `at`. */
export function longestWait(moments, from, to) {
  const inside = moments.map((m) => m.at).filter((at) => at > from && at < to);
  const bounds = [from, ...inside, to];
  return Math.max(...bounds.slice(1).map((at, i) => at - bounds[i]));
}
