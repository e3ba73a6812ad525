import type { ChangelogEntry } from './ChangelogApi';
import { formatChangelogVersion } from './ChangelogFormat';

/** One release: its version badge and date, its summary, then each section's items as a list. */
export function ChangelogEntryCard({ entry }: { entry: ChangelogEntry }) {
  return (
    <article
      className="glass"
      data-testid="changelog-entry"
      style={{ padding: 18, borderRadius: 'var(--r-lg)', marginBottom: 12 }}
    >
      <div className="row gap-s">
        <span className="badge badge-info">{formatChangelogVersion(entry.version)}</span>
        {entry.date && (
          <span className="dim" style={{ fontSize: 12 }}>
            {entry.date}
          </span>
        )}
      </div>
      {entry.summary && <p style={{ margin: '10px 0 0' }}>{entry.summary}</p>}
      {entry.sections?.map((section, index) => (
        <div key={index} style={{ marginTop: 10 }}>
          {section.title && <div style={{ fontWeight: 600 }}>{section.title}</div>}
          {section.items && section.items.length > 0 && (
            <ul style={{ margin: '4px 0 0', paddingLeft: 20 }}>
              {section.items.map((item, i) => (
                <li key={i}>{item}</li>
              ))}
            </ul>
          )}
        </div>
      ))}
    </article>
  );
}
