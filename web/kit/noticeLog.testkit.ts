import { onTestFinished } from 'vitest';

/**
 * Records the text of every notice (role "status") drawn from now until the test ends, and answers
 * what it has seen so far. A notice clears itself on a timer, which on a loaded machine can run out
 * before a check after a long path reaches it.
 */
export function recordNotices(): () => string[] {
  const seen: string[] = [];
  const look = () => {
    for (const notice of document.querySelectorAll('[role="status"]')) {
      const text = notice.textContent ?? '';
      if (text && seen[seen.length - 1] !== text) seen.push(text);
    }
  };
  const observer = new MutationObserver(look);
  observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  onTestFinished(() => observer.disconnect());
  look();
  return () => {
    look();
    return [...seen];
  };
}
