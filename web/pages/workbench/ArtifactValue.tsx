// Any JSON value of a platform document, shown in full: texts, bullet or block lists, and objects
// as labelled sections in their own field order. Only a text's length is limited for display.
import { cutText } from '../../lib/cutText';
import { artifactFieldLabel } from './stageArtifacts';

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

export function ArtifactValue({ value }: { value: unknown }) {
  if (value === undefined || value === null) return <span className="dim">—</span>;
  if (typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean') {
    return <>{cutText(String(value))}</>;
  }
  if (Array.isArray(value)) {
    if (value.length === 0) return <span className="dim">（无）</span>;
    if (typeof value[0] === 'object' && value[0] !== null) {
      return (
        <div className="art-json-list">
          {value.map((item, index) => (
            <div key={index} className="art-json-item">
              <ArtifactValue value={item} />
            </div>
          ))}
        </div>
      );
    }
    return (
      <ul>
        {value.map((item, index) => (
          <li key={index}>
            <ArtifactValue value={item} />
          </li>
        ))}
      </ul>
    );
  }
  if (isObject(value)) {
    return (
      <div className="art-json-obj">
        {Object.entries(value).map(([key, field]) => (
          <div key={key} className="art-sec">
            <b>{cutText(artifactFieldLabel(key))}</b>
            <ArtifactValue value={field} />
          </div>
        ))}
      </div>
    );
  }
  return <>{String(value)}</>;
}
