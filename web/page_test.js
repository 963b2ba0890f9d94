// The page tests' view into the page, in their build of the site only
// (site_test/): the parts' shared state and whether records are being saved.
import { state } from './page_state.js';
import { saving } from './page_records.js';

window.gamePage = state;
window.pageRecords = { saving };
