import type { ChangelogEntry } from '../../api/changelog';
import { cutText } from '../../lib/cutText';
import { formatChangelogVersion } from './ChangelogFormat';

/** The most of one summary, title or item drawn: a release note longer than this is no note. */
const NOTE_LIMIT = 500;
const note = (text: string) => cutText(text, NOTE_LIMIT);

/** One release: its version badge and date, its summary, then each section's items as a list. */
export function ChangelogEntryCard({ entry }: { entry: ChangelogEntry }) {
  const version = formatChangelogVersion(entry.version);
  return (
    <article
      className="glass wrap-any"
      data-testid="changelog-entry"
      style={{ padding: 18, borderRadius: 'var(--r-lg)', marginBottom: 12 }}
    >
      <div className="row gap-s">
        <span className="badge badge-info" title={version}>
          {cutText(version)}
        </span>
        {entry.date && (
          <span className="dim cut" title={entry.date} style={{ fontSize: 12 }}>
            {cutText(entry.date)}
          </span>
        )}
      </div>
      {entry.summary && <p style={{ margin: '10px 0 0' }}>{note(entry.summary)}</p>}
      {entry.sections.map((section, index) => (
        <div key={index} style={{ marginTop: 10 }}>
          {section.title && <div style={{ fontWeight: 600 }}>{note(section.title)}</div>}
          {section.items.length > 0 && (
            <ul style={{ margin: '4px 0 0', paddingLeft: 20 }}>
              {section.items.map((item, i) => (
                <li key={i}>{note(item)}</li>
              ))}
            </ul>
          )}
        </div>
      ))}
    </article>
  );
}
